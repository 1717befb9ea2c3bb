// Quarter-size reduction: each pixel of the quarter region is the mean of
// the 4 x 4 source texels it covers.

uniform texture g_txSrcColor;
uniform vec2 g_PixelRatio;  // one texel of the full-size targets

sampler g_samSrcColor {
  texture = g_txSrcColor;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

pixel DownFilter4PS(in vec2 t : TEXCOORD0, out vec4 result : COLOR0) {
  const float offsets[4] = float[4](1.5, 0.5, -0.5, -1.5);
  vec4 sum = vec4(0.0);
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) sum += texture(g_samSrcColor, t + g_PixelRatio * vec2(offsets[a], offsets[b]));
  result = sum / 16.0;
}

technique PostProcess {
  pass p0 {
    annotation fScaleX = 0.25;
    annotation fScaleY = 0.25;
    pixel = DownFilter4PS;
  }
}
