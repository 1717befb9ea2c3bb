// The scene program: lit, textured objects into the scene targets (colour,
// normal, position, velocity), and the plain copy with which the post chain
// lays its result over the frame.

uniform mat4 g_mProj;
uniform mat4 g_mModel;  // set by the objects' scene; the programs below use g_mModelView
uniform mat4 g_mModelView;
uniform mat4 g_mModelViewProj;
uniform mat4 g_mModelViewProjLast;
uniform texture g_txScene;
uniform float g_fAlpha = 1.0;
uniform float g_fFocalPlaneLength;
uniform float g_fSpecularStrength = 128.0;
uniform vec3 g_vSpecularColor = {0.25, 0.25, 0.25};
uniform vec4 g_vAmbientColor = {0.3, 0.3, 0.3, 1.0};
uniform vec4 g_vDiffuseColor = {0.3, 0.3, 0.3, 1.0};
uniform vec3 g_vLightDir = {-0.5, 0.25, -0.25};
uniform vec3 g_vLightColor = {0.25, 0.25, 0.25};

sampler g_samScene {
  texture = g_txScene;
  MinFilter = point;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = wrap;
  AddressV = wrap;
}

// The same filters with clamped edges, for the plain copy: a post result
// smaller than the picture is stretched over it, and its first rows and
// columns must not blend in the far side of the target.
sampler g_samSceneCopy {
  texture = g_txScene;
  MinFilter = point;
  MagFilter = linear;
  MipFilter = linear;
  AddressU = clamp;
  AddressV = clamp;
}

vertex RenderSceneVS(in vec4 position : POSITION, in vec3 normal : NORMAL, in vec2 uv : TEXCOORD0,
                     out vec4 oPosition : POSITION, out vec4 oColour : COLOR0, out vec2 oUv : TEXCOORD0,
                     out vec3 oNormal : TEXCOORD1, out vec3 oDepthPosition : TEXCOORD2,
                     out vec3 oView : TEXCOORD3) {
  vec3 p = (g_mModelView * position).xyz;
  // Row 3 of the model-view matrix is its translation.
  vec3 view = -g_mModelView[3].xyz - p;
  oPosition = g_mProj * vec4(p, 1.0);
  // Vertex colours leave the vertex stage within 0..1.
  oColour = saturate(g_vDiffuseColor);
  oUv = uv;
  oNormal = mat3(g_mModelView) * normal;
  oView = view;
  oDepthPosition = vec3(p.xy, p.z / -g_fFocalPlaneLength);
}

vertex RenderSceneVS_Velocity(in vec4 position : POSITION, out vec4 oPosition : POSITION,
                              out vec2 oVelocity : TEXCOORD0) {
  vec4 current = g_mModelViewProj * position;
  vec4 last = g_mModelViewProjLast * position;
  oPosition = current;
  oVelocity = (current.xy / current.w - last.xy / last.w) * 0.5;
}

pixel RenderScenePS_Color(in vec4 colour : COLOR0, in vec2 uv : TEXCOORD0, in vec3 normal : TEXCOORD1,
                          in vec3 view : TEXCOORD3, out vec4 result : COLOR0) {
  vec3 n = normalize(normal);
  vec3 l = normalize(g_vLightDir);
  vec3 v = normalize(view);
  float d = saturate(dot(n, l));
  vec3 r = normalize(2.0 * d * n - l);
  float s = pow(saturate(dot(r, v)), g_fSpecularStrength);
  // The wireframe sweep fades objects to flat, half-transparent grey.
  if (g_fAlpha < 0.5) {
    result = vec4(0.5, 0.5, 0.5, 0.5);
    return;
  }
  result = g_vAmbientColor + 0.5 * texture(g_samScene, uv) + (colour + vec4(g_vLightColor, 0.0)) * d +
           vec4(g_vSpecularColor * s, 0.0);
  result.a = 1.0;
}

pixel RenderScenePS_Normal(in vec3 normal : TEXCOORD1, out vec4 result : COLOR0) {
  result = vec4(normalize(normal), 1.0);
}

pixel RenderScenePS_Position(in vec3 depthPosition : TEXCOORD2, out vec4 result : COLOR0) {
  result = vec4(depthPosition, 1.0);
}

pixel RenderScenePS_Velocity(in vec2 velocity : TEXCOORD0, out vec4 result : COLOR0) {
  result = vec4(velocity.x, velocity.y, 1.0, 1.0);
}

pixel PixNoLight(in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) {
  result = texture(g_samSceneCopy, uv);
}

technique RenderSceneOnePass {
  pass p0 {
    vertex = RenderSceneVS;
    pixel = RenderScenePS_Color;
  }
}

// One pass per scene target: colour, normal, position, velocity.
technique RenderSceneMultiPasses {
  pass p0 {
    vertex = RenderSceneVS;
    pixel = RenderScenePS_Color;
  }
  pass p1 {
    vertex = RenderSceneVS;
    pixel = RenderScenePS_Normal;
  }
  pass p2 {
    vertex = RenderSceneVS;
    pixel = RenderScenePS_Position;
  }
  pass p3 {
    vertex = RenderSceneVS_Velocity;
    pixel = RenderScenePS_Velocity;
  }
}

// Pre-transformed quads: a copy of g_txScene over whatever depth is there.
technique RenderNoLight {
  pass p0 {
    pixel = PixNoLight;
    ZEnable = false;
  }
}
