// The frame's last pass: red, green and blue are read from the frame shifted
// sideways by amounts that wave down the picture. g_fScale sets the
// strength in display pixels; at 0 the pass is a plain copy.

uniform vec2 g_PixelRatio;
uniform float g_fScale = 32;
uniform texture g_txSrcColor;

sampler g_samSrcColor {
  texture = g_txSrcColor;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

pixel RGBSplitPS(in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) {
  float shift = g_PixelRatio.x * g_fScale;
  result.r = texture(g_samSrcColor, vec2(uv.x + sin(30.0 * uv.y) * shift, uv.y)).r;
  result.g = texture(g_samSrcColor, vec2(uv.x + cos(20.0 * uv.y) * shift, uv.y)).g;
  result.b = texture(g_samSrcColor, vec2(uv.x + cos(10.0 * uv.y) * shift, uv.y)).b;
  result.a = 1.0;
}

// Opaque everywhere, so blending over the target and the alpha test would
// change nothing.
technique PostProcess {
  pass p0 {
    pixel = RGBSplitPS;
    AlphaBlendEnable = false;
    AlphaTestEnable = false;
  }
}
