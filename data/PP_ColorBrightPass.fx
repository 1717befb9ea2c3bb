// Keeps what is bright enough to bloom: exposure for the scene luminance,
// a soft white roll-off, then everything below the threshold goes black.

uniform texture g_txSrcColor;
uniform float g_Luminance = 0.06;

sampler g_samSrcColor {
  texture = g_txSrcColor;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

const float MIDDLE_GRAY = 0.18;
const float WHITE_CUT_OFF = 0.8;

pixel BrightPassPS(in vec2 t : TEXCOORD0, out vec4 result : COLOR0) {
  vec4 q = texture(g_samSrcColor, t);
  q *= MIDDLE_GRAY / (g_Luminance + 0.001);
  q *= 1.0 + q / (WHITE_CUT_OFF * WHITE_CUT_OFF);
  q -= 5.0;
  q = max(q, 0.0);
  q = q / (10.0 + q);
  result = q * 0.25;
}

technique PostProcess {
  pass p0 {
    pixel = BrightPassPS;
  }
}
