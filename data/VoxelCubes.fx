// One slice of a small volume: red from the slice quad's x. The slice depth
// and the sphere centre are set for every slice but not read here.

uniform float g_Depth;
uniform vec3 g_SpherePos;

vertex VS_CalcVoxels(in vec4 position : POSITION, out vec4 oPosition : POSITION, out vec3 oColour : COLOR0) {
  oPosition = position;
  // Vertex colours leave the vertex stage within 0..1.
  oColour = saturate(position.xyz);
}

pixel PS_CalcVoxels(in vec3 colour : COLOR0, out vec4 result : COLOR0) {
  result = vec4(colour.x, 0.0, 0.0, 1.0);
}

technique CalcVoxels {
  pass Single_Pass {
    vertex = VS_CalcVoxels;
    pixel = PS_CalcVoxels;
  }
}
