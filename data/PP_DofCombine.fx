// Depth of field: the sharp scene where the depth is on the focal plane,
// the (blurred) current result the farther it is from it.

uniform texture g_txSrcColor;
uniform texture g_txSrcPosition;
uniform texture g_txSceneColor;
uniform float g_fFocalPlane = 0.5;
uniform float g_fFocalScale = 4.0;

sampler g_samSrcColor {
  texture = g_txSrcColor;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

sampler g_samSrcPosition {
  texture = g_txSrcPosition;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

sampler g_samSceneColor {
  texture = g_txSceneColor;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

pixel DofCombinePS(in vec2 t0 : TEXCOORD0, in vec2 t1 : TEXCOORD1, out vec4 result : COLOR0) {
  float z = 1.0 - texture(g_samSrcPosition, t0).z;
  float blur = (z - g_fFocalPlane) * g_fFocalScale;
  vec3 sharp = texture(g_samSceneColor, t1).rgb;
  vec3 blurred = texture(g_samSrcColor, t0).rgb;
  result = vec4(mix(sharp, blurred, saturate(abs(blur))), 1.0);
}

technique PostProcess {
  pass p0 {
    pixel = DofCombinePS;
    ZEnable = false;
  }
}
