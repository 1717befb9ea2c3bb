/*
 * Supplies what drawing tests share: two effect sources made of a pixel stage alone, a headless
 * device for a chosen clip path, and a zero-filled RGBA8 picture. The sources are plain strings
 * that do nothing until a device compiles them.
 */
#include "tests/support/gfx/test_drawing.h"

#include "platform/gfx/gl_device.h"

namespace gfxtest {

const char* const kFlatEffect = R"(
pixel Flat(in vec4 colour : COLOR0, out vec4 result : COLOR0) { result = colour; }
technique Flat { pass p0 { pixel = Flat; } }
)";

const char* const kCopyEffect = R"(
uniform texture g_txSrcColor;
sampler source {
  texture = g_txSrcColor;
  MinFilter = linear; MagFilter = linear; MipFilter = linear;
  AddressU = clamp; AddressV = clamp;
}
pixel Copy(in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) { result = texture(source, uv); }
technique PostProcess { pass p0 { pixel = Copy; } }
)";

std::unique_ptr<gfx::Device> MakeHeadlessDevice(uint32_t width, uint32_t height, ClipPath path,
                                                std::string* error) {
  gfx::HeadlessOptions options;
  options.width = width;
  options.height = height;
  options.useClipControl = path == ClipPath::ClipControl;
  return gfx::CreateHeadlessDevice(options, error);
}

gfx::ImageData SizedImage(uint32_t width, uint32_t height) {
  gfx::ImageData image;
  image.width = width;
  image.height = height;
  // Widening to size_t before multiplying keeps the byte count from wrapping at 32 bits; 64 x 32
  // gives 8192 bytes.
  image.rgba.resize(size_t{width} * height * 4);
  return image;
}

}  // namespace gfxtest
