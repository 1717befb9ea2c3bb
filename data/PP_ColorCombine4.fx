// The sharp scene plus the quarter-size result, enlarged back to full size.

uniform texture g_txSrcColor;
uniform texture g_txSceneColor;

sampler g_samSrcColor {
  texture = g_txSrcColor;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

sampler g_samSceneColor {
  texture = g_txSceneColor;
  MinFilter = point;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

pixel Combine4PS(in vec2 t0 : TEXCOORD0, in vec2 t1 : TEXCOORD1, out vec4 result : COLOR0) {
  result = texture(g_samSceneColor, t1) + texture(g_samSrcColor, t0);
}

technique PostProcess {
  pass p0 {
    annotation fScaleX = 4;
    annotation fScaleY = 4;
    pixel = Combine4PS;
  }
}
