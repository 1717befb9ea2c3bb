#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/base/image_data.h"

namespace shadertest {

// A colour as the shaders compute it: four floats, 0..1 for texels.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};
Colour operator+(Colour x, Colour y);
Colour operator-(Colour x, Colour y);
Colour operator*(Colour x, Colour y);
Colour operator*(Colour x, float s);
Colour operator*(float s, Colour x);
Colour operator/(Colour x, float s);

enum class Filter { Point, Linear };
enum class Address { Clamp, Wrap };

// What sampling level 0 of a texture gives: texel centres at (i + 0.5) / size,
// top row first, bytes read as n / 255.
class CpuTexture {
 public:
  explicit CpuTexture(gfx::ImageData picture) : image(std::move(picture)) {}
  const gfx::ImageData& Image() const { return image; }
  Colour Texel(int x, int y, Address address) const;
  Colour Sample(float u, float v, Filter filter, Address address) const;

 private:
  gfx::ImageData image;
};

// The bytes an 8-bit target keeps of a colour: clamped to 0..1, rounded.
std::array<uint8_t, 4> ToBytes(Colour c);
std::string Describe(Colour c);

// A picture whose channels vary slowly (a few texels per step of the
// pattern), so that samples between texels do not hinge on how finely the
// GPU weighs its neighbours; alpha never 0.
gfx::ImageData SmoothImage(uint32_t width, uint32_t height, uint32_t seed);
// A picture of the given size holding `inside` in its top-left corner and
// transparent white (0x00FFFFFF) elsewhere: a post target whose working
// region has shrunk.
gfx::ImageData InTopLeftCorner(const gfx::ImageData& inside, uint32_t width, uint32_t height);

}  // namespace shadertest
