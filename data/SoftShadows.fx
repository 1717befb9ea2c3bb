// Shadow mapping with a softened edge: depth from the light, a shadow term
// from nine taps of that depth map, a weighted blur of a screen map, and the
// lit, ambient-occluded scene colour.

uniform mat4 g_lightViewProj;
uniform mat4 g_modelWorldViewProj;
uniform mat4 g_modelWorldView;
uniform mat4 g_matTexture;  // model space to shadow-map texture coordinates, projective
uniform vec3 g_vLightDir = {-0.5, 0.25, -0.25};
uniform vec3 g_vLightColor = {0.25, 0.25, 0.25};
uniform vec3 g_vSpecularColor = {0.5, 0.5, 0.5};
uniform vec4 g_vAmbientColor = {0.3, 0.3, 0.3, 1.0};
uniform float g_fSpecularStrength = 128.0;
uniform float g_fAlpha = 1.0;
uniform vec2 g_vSampleOffsets[15];
uniform float g_fSampleWeights[15];
uniform texture g_txShadowMap;
uniform texture g_txScreenMap;
uniform texture tAOMap;

sampler g_samShadowMap {
  texture = g_txShadowMap;
  MinFilter = point;
  MagFilter = point;
  MipFilter = none;
  AddressU = clamp;
  AddressV = clamp;
}

sampler g_samScreenMap {
  texture = g_txScreenMap;
  MinFilter = linear;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

sampler g_samAOMap {
  texture = tAOMap;
  MinFilter = point;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = wrap;
  AddressV = wrap;
}

vertex ShadowVS(in vec4 position : POSITION, out vec4 oPosition : POSITION, out vec2 oDepth : TEXCOORD0) {
  oPosition = g_lightViewProj * position;
  oDepth = oPosition.zw;
}

pixel ShadowPS(in vec2 depth : TEXCOORD0, out vec4 result : COLOR0) {
  float z = depth.x / depth.y;
  result = vec4(z, z, z, 1.0);
}

vertex UnlitVS(in vec4 position : POSITION, out vec4 oPosition : POSITION, out vec4 oShadow : TEXCOORD0) {
  oPosition = g_modelWorldViewProj * position;
  oShadow = g_matTexture * position;
}

// Half light where the depth map holds something nearer to the light,
// averaged over the texel and its eight neighbours.
pixel UnlitPS(in vec4 shadow : TEXCOORD0, out vec4 result : COLOR0) {
  vec2 uv = shadow.xy / shadow.w;
  float z = shadow.z / shadow.w;
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) {
      float stored = texture(g_samShadowMap, uv + vec2(float(x), float(y)) / 512.0).r;
      sum += stored < z - 0.001 ? 0.5 : 1.0;
    }
  float term = sum / 9.0;
  result = vec4(term, term, term, 1.0);
}

vertex BlurVS(in vec4 position : POSITION, in vec2 uv : TEXCOORD0, out vec4 oPosition : POSITION,
              out vec2 oUv : TEXCOORD0) {
  oPosition = position;
  oUv = uv;
}

pixel BlurPS(in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) {
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 15; ++i) sum += g_fSampleWeights[i] * texture(g_samScreenMap, uv + g_vSampleOffsets[i]);
  result = sum;
}

vertex SceneVS(in vec4 position : POSITION, in vec3 normal : NORMAL, in vec2 uv : TEXCOORD0,
               out vec4 oPosition : POSITION, out vec2 oUv : TEXCOORD0, out vec3 oNormal : TEXCOORD1,
               out vec3 oView : TEXCOORD3) {
  vec3 p = (g_modelWorldView * position).xyz;
  // Row 3 of the model-view matrix is its translation.
  oView = -g_modelWorldView[3].xyz - p;
  oPosition = g_modelWorldViewProj * position;
  oUv = uv;
  oNormal = mat3(g_modelWorldView) * normal;
}

pixel ScenePS(in vec2 uv : TEXCOORD0, in vec3 normal : TEXCOORD1, in vec3 view : TEXCOORD3,
              out vec4 result : COLOR0) {
  vec3 n = normalize(normal);
  vec3 l = normalize(g_vLightDir);
  vec3 v = normalize(view);
  float d = saturate(dot(n, l));
  vec3 r = normalize(2.0 * d * n - l);
  float s = pow(saturate(dot(r, v)), g_fSpecularStrength);
  if (g_fAlpha == 1.0) {
    result = g_vAmbientColor + 0.5 * texture(g_samAOMap, uv) + vec4(g_vLightColor, 0.0) * d +
             vec4(g_vSpecularColor * s, 0.0);
    result.a = 1.0;
  } else {
    result = vec4(0.0, 0.0, 0.0, g_fAlpha);
  }
}

technique techShadow {
  pass p0 {
    vertex = ShadowVS;
    pixel = ShadowPS;
    CullMode = cw;
  }
}

technique techUnlit {
  pass p0 {
    vertex = UnlitVS;
    pixel = UnlitPS;
    CullMode = cw;
  }
}

technique techBlur {
  pass p0 {
    vertex = BlurVS;
    pixel = BlurPS;
    CullMode = none;
  }
}

technique techScene {
  pass p0 {
    vertex = SceneVS;
    pixel = ScenePS;
    CullMode = cw;
  }
}
