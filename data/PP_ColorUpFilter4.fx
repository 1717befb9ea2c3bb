// Back to full size: the quarter region stretched over the whole target by
// the sampler's linear filter. A plain enlargement: the presentation that
// follows it does the same itself.

uniform texture g_txSrcColor;

sampler g_samSrcColor {
  texture = g_txSrcColor;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

pixel UpFilter4PS(in vec2 t : TEXCOORD0, out vec4 result : COLOR0) {
  result = texture(g_samSrcColor, t);
}

technique PostProcess {
  pass p0 {
    annotation fScaleX = 4;
    annotation fScaleY = 4;
    annotation fPlainEnlargement = 1;
    pixel = UpFilter4PS;
  }
}
