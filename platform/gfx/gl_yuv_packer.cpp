/*
 * Converts a picture to planar YUV on the GPU, with luma at full size and U and V at half size
 * each way, four bytes to an RGBA8 texel. Init builds the program, the vertex array and the target
 * once for a fixed size; each Pack then draws one triangle over the target, reading the source
 * texture. Both need the GL context current, and Pack needs an Init that returned true.
 */
#include "platform/gfx/gl_yuv_packer.h"

namespace gfx {
namespace {

// A full-screen triangle from the vertex index alone.
const char* kVertex = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Integer arithmetic on the picture's bytes, rounded as the encoder's
// conversion rounds.
const char* kFragment = R"(#version 330 core
uniform sampler2D picture;
uniform int width;
uniform int height;
out vec4 planes;

ivec3 Pixel(int x, int y) { return ivec3(texelFetch(picture, ivec2(x, y), 0).rgb * 255.0 + 0.5); }

int Luma(ivec3 c) { return ((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16; }

// Chroma sample (cx, cy) of plane 0 (U) or 1 (V).
int Chroma(int plane, int cx, int cy) {
  ivec3 sum = Pixel(2 * cx, 2 * cy) + Pixel(2 * cx + 1, 2 * cy) + Pixel(2 * cx, 2 * cy + 1) +
              Pixel(2 * cx + 1, 2 * cy + 1);
  ivec3 c = (sum + 2) >> 2;
  int value = plane == 0 ? (-38 * c.r - 74 * c.g + 112 * c.b + 128) : (112 * c.r - 94 * c.g - 18 * c.b + 128);
  return (value >> 8) + 128;
}

void main() {
  int ox = int(gl_FragCoord.x);
  int oy = int(gl_FragCoord.y);
  int bytes[4];
  if (oy < height) {
    for (int k = 0; k < 4; ++k) bytes[k] = Luma(Pixel(4 * ox + k, oy));
  } else {
    int r = oy - height;
    int quarter = height / 4;
    int plane = r < quarter ? 0 : 1;
    int row = r - plane * quarter;
    int chromaWidth = width / 2;
    for (int k = 0; k < 4; ++k) {
      int b = 4 * ox + k;
      bytes[k] = Chroma(plane, b % chromaWidth, 2 * row + b / chromaWidth);
    }
  }
  planes = vec4(bytes[0], bytes[1], bytes[2], bytes[3]) / 255.0;
}
)";

// Gives 0 on failure with the shader already deleted, so the caller has only nonzero names to
// release.
GLuint Compile(GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlYuvPacker::~GlYuvPacker() {
  if (program) glDeleteProgram(program);
  if (vao) glDeleteVertexArrays(1, &vao);
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (target) glDeleteTextures(1, &target);
}

bool GlYuvPacker::Init(uint32_t w, uint32_t h) {
  if (!Fits(w, h)) return false;
  width = w;
  height = h;
  GLuint vertex = Compile(GL_VERTEX_SHADER, kVertex);
  // With width 1280 and height 720, output rows 0 to 719 hold luma, 720 to 899 U and 900 to 1079
  // V. Each chroma row packs two 640-byte sample rows: texel 200 of row 720 starts at byte 800,
  // which is U sample 160 of sample row 1.
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragment);
  if (vertex && fragment) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A linked program keeps its attached shaders alive, so deleting the names here only flags them
  // until it goes.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  if (!program) return false;
  // Uniforms go to the program in use and stay with it, so Pack need not set them again.
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "picture"), 0);
  glUniform1i(glGetUniformLocation(program, "width"), static_cast<GLint>(w));
  glUniform1i(glGetUniformLocation(program, "height"), static_cast<GLint>(h));
  // A core profile draws nothing without a vertex array bound, though the shader reads no
  // attributes.
  glGenVertexArrays(1, &vao);
  glGenTextures(1, &target);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(PackedWidth()), static_cast<GLsizei>(PackedHeight()),
               0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlYuvPacker::Pack(GLuint source) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, static_cast<GLsizei>(PackedWidth()), static_cast<GLsizei>(PackedHeight()));
  // Blending would mix the packed bytes, since the alpha channel carries data as well.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glUseProgram(program);
  glBindVertexArray(vao);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glBindSampler(0, 0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace gfx
