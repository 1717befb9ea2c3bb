// The shared 2D program: flat and textured rectangles given in target
// pixels (pre-transformed positions, z = 0, w = 1), carried to clip space by
// the orthographic matrix.

uniform texture g_Texture;
uniform mat4 g_OrthogonalMatrix;

sampler texSampler0 {
  texture = g_Texture;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = wrap;
  AddressV = wrap;
}

vertex VS_PosCol(in vec4 position : POSITION, in vec4 colour : COLOR0,
                 out vec4 oPosition : POSITION, out vec4 oColour : COLOR0) {
  oPosition = g_OrthogonalMatrix * position;
  oColour = colour;
}

pixel PS_PosCol(in vec4 colour : COLOR0, out vec4 result : COLOR0) {
  result = colour;
}

vertex VS_PosColTex(in vec4 position : POSITION, in vec4 colour : COLOR0, in vec2 uv : TEXCOORD0,
                    out vec4 oPosition : POSITION, out vec4 oColour : COLOR0, out vec2 oUv : TEXCOORD0) {
  oPosition = g_OrthogonalMatrix * position;
  oColour = colour;
  oUv = uv;
}

pixel PS_PosColTex(in vec4 colour : COLOR0, in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) {
  result = texture(texSampler0, uv) * colour;
}

// Alpha from the picture's brightness: dark parts fade out.
pixel PS_PosColTexAlpha(in vec4 colour : COLOR0, in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) {
  vec4 p = texture(texSampler0, uv) * colour;
  p.a = colour.a * (p.r + p.g + p.b) / 3.0;
  result = p;
}

technique PosCol2D {
  pass Single_Pass {
    // Alpha 0 at every corner draws nothing.
    annotation fAlphaFollowsVertex = 1;
    vertex = VS_PosCol;
    pixel = PS_PosCol;
  }
}

technique PosColTex2D {
  pass Single_Pass {
    // Alpha 0 at every corner draws nothing.
    annotation fAlphaFollowsVertex = 1;
    vertex = VS_PosColTex;
    pixel = PS_PosColTex;
  }
}

technique PosColTex2DAlpha {
  pass Single_Pass {
    // Alpha 0 at every corner draws nothing.
    annotation fAlphaFollowsVertex = 1;
    vertex = VS_PosColTex;
    pixel = PS_PosColTexAlpha;
  }
}
