// Unlit 3D drawing: vertex colours, optionally times a texture.

uniform mat4 g_mProj;
uniform mat4 g_mView;
uniform mat4 g_mModel;
uniform texture g_txScene;

sampler g_samScene {
  texture = g_txScene;
  MinFilter = point;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

vertex RenderSceneVS(in vec4 position : POSITION, in vec4 colour : COLOR0,
                     out vec4 oPosition : POSITION, out vec4 oColour : COLOR0) {
  oPosition = g_mProj * (g_mView * (g_mModel * position));
  oColour = colour;
}

vertex RenderSceneTexturedVS(in vec4 position : POSITION, in vec4 colour : COLOR0, in vec2 uv : TEXCOORD0,
                             out vec4 oPosition : POSITION, out vec4 oColour : COLOR0, out vec2 oUv : TEXCOORD0) {
  oPosition = g_mProj * (g_mView * (g_mModel * position));
  oColour = colour;
  oUv = uv;
}

pixel RenderFlatPS(in vec4 colour : COLOR0, out vec4 result : COLOR0) {
  result = colour;
}

pixel RenderTexturedPS(in vec4 colour : COLOR0, in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) {
  result = texture(g_samScene, uv) * colour;
}

technique RenderFlatShaded {
  pass p0 {
    vertex = RenderSceneVS;
    pixel = RenderFlatPS;
  }
}

technique RenderFlatShadedTextured {
  pass p0 {
    vertex = RenderSceneTexturedVS;
    pixel = RenderTexturedPS;
  }
}
