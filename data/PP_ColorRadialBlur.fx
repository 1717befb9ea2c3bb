// Zoom blur towards the centre: 16 samples along the line to (0.5, 0.5),
// down to 80 % of the distance.

uniform texture g_txSrcColor;
uniform vec2 g_PixelRatio;

sampler g_samSrcColor {
  texture = g_txSrcColor;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

pixel RadialBlurPS(in vec2 t : TEXCOORD0, out vec4 result : COLOR0) {
  vec2 u = t + g_PixelRatio * 0.5 - vec2(0.5, 0.5);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 16; ++i) {
    float s = 1.0 - 0.2 * float(i) / 15.0;
    sum += texture(g_samSrcColor, u * s + vec2(0.5, 0.5));
  }
  result = sum / 16.0;
}

technique PostProcess {
  pass p0 {
    pixel = RadialBlurPS;
  }
}
