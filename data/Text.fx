// Lit 3D letters bent into an arch with a wave: text laid along world x
// from 0 to 256 is centred, bows away from the viewer along a half sine
// and waves up and down.

uniform mat4 g_mProj;
uniform mat4 g_mView;
uniform mat4 g_mModel;
uniform mat4 g_mModelView;
uniform float g_fFocalPlaneLength;
uniform vec3 g_vLightDir = {-0.25, 0.25, 0.5};
uniform vec4 g_vAmbientColor = {0.2, 0.2, 0.2, 1.0};
uniform vec4 g_vDiffuseColor = {0.8, 0.2, 0.0, 1.0};

// A spline path through two sets of knots; the arch below does not follow it.
uniform int g_NumKnots = 4;
uniform vec3 g_Knots1[4] = {-20, 0, 0, 30, 0, 0, 60, 0, 0, 90, 0, 0};
uniform vec3 g_Knots2[4] = {-20, 0, 1, 30, 0, 1, 60, 0, 1, 90, 0, 1};

vec3 GetKnot(int index, int set) {
  int i = clamp(index, 0, g_NumKnots - 1);
  return set == 0 ? g_Knots1[i] : g_Knots2[i];
}

// Catmull-Rom through the knots of one set, t from 0 (first knot) to 1 (last).
vec3 GetPosition(float t, int set) {
  if (t <= 0.0) return GetKnot(0, set);
  if (t >= 1.0) return GetKnot(g_NumKnots - 1, set);
  float d = 1.0 / float(g_NumKnots - 1);
  int i = int(t / d);
  float u = (t - float(i) * d) / d;
  vec3 before = GetKnot(i - 1, set);
  vec3 start = GetKnot(i, set);
  vec3 end = GetKnot(i + 1, set);
  vec3 after = GetKnot(i + 2, set);
  return ((-before + 3.0 * start - 3.0 * end + after) * u * u * u +
          (2.0 * before - 5.0 * start + 4.0 * end - after) * u * u + (-before + end) * u + 2.0 * start) / 2.0;
}

vertex RenderSceneVS(in vec4 position : POSITION, in vec3 normal : NORMAL,
                     out vec4 oPosition : POSITION, out vec3 oNormal : TEXCOORD1,
                     out vec3 oDepthPosition : TEXCOORD2) {
  vec4 p = g_mModel * position;
  float t = p.x / 256.0;
  p.y += sin(p.x / 16.0) * 8.0;
  p.z += sin(t * 3.141592) * 128.0 - 128.0;
  p.x -= 128.0;
  vec3 v = (g_mView * p).xyz;
  oPosition = g_mProj * vec4(v, 1.0);
  // Normals are not bent with the positions.
  oNormal = mat3(g_mModelView) * normal;
  oDepthPosition = vec3(v.xy, v.z / -g_fFocalPlaneLength);
}

// Alpha comes out as 1 + d; the 8-bit targets keep 1 of it.
pixel RenderScenePS_Color(in vec3 normal : TEXCOORD1, out vec4 result : COLOR0) {
  vec3 n = normalize(normal);
  float d = saturate(dot(n, normalize(g_vLightDir)));
  result = g_vAmbientColor + g_vDiffuseColor * d;
}

pixel RenderScenePS_Normal(in vec3 normal : TEXCOORD1, out vec4 result : COLOR0) {
  result = vec4(normalize(normal), 1.0);
}

pixel RenderScenePS_Position(in vec3 depthPosition : TEXCOORD2, out vec4 result : COLOR0) {
  result = vec4(depthPosition, 1.0);
}

// One pass, whatever the name says.
technique RenderSceneThreePasses {
  pass p0 {
    vertex = RenderSceneVS;
    pixel = RenderScenePS_Color;
  }
}
