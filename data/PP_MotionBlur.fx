// Blur along the screen velocity: the faster of this frame's and the
// previous frame's velocity at the pixel, 12 samples back along it.

uniform texture g_txSrcColor;
uniform texture g_txSrcVelocity;
uniform texture g_txSrcVelocityLast;
uniform float g_fPixelBlurConst = 1.0;

sampler g_samSrcColor {
  texture = g_txSrcColor;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

sampler g_samVelocity {
  texture = g_txSrcVelocity;
  MinFilter = point;
  MagFilter = point;
  MipFilter = none;
  AddressU = clamp;
  AddressV = clamp;
}

sampler g_samVelocityLast {
  texture = g_txSrcVelocityLast;
  MinFilter = point;
  MagFilter = point;
  MipFilter = none;
  AddressU = clamp;
  AddressV = clamp;
}

pixel MotionBlurPS(in vec2 t : TEXCOORD0, out vec4 result : COLOR0) {
  vec4 current = texture(g_samVelocity, t);
  vec4 last = texture(g_samVelocityLast, t);
  // The current velocity wins a tie.
  vec4 v = dot(last.rg, last.rg) > dot(current.rg, current.rg) ? last : current;
  // Texture rows run downwards, screen velocity upwards.
  vec2 velocity = vec2(v.r, -v.g) * g_fPixelBlurConst;
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 12; ++i) sum += texture(g_samSrcColor, t - velocity * float(i) / 12.0);
  result = sum / 12.0;
}

technique PostProcess {
  pass P0 {
    pixel = MotionBlurPS;
  }
}
