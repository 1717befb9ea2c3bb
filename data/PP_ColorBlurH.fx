// Horizontal 13-tap Gaussian blur, stepping by whole texels.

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

// The normal density with standard deviation 2 at 0, 1, ... 6 texels.
const float kWeights[7] = float[7](0.199471, 0.176033, 0.120985, 0.064759, 0.026995, 0.008764, 0.002216);

pixel BlurHPS(in vec2 t : TEXCOORD0, out vec4 result : COLOR0) {
  vec4 sum = vec4(0.0);
  for (int k = -6; k <= 6; ++k)
    sum += kWeights[abs(k)] * texture(g_samSrcColor, t + g_PixelRatio * vec2(float(k), 0.0));
  result = sum;
}

technique PostProcess {
  pass p0 {
    pixel = BlurHPS;
    ZEnable = false;
  }
}
