// Every post program of data/ on a small picture, pixel for pixel against
// its formula computed here on the CPU.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/support/shaders/data_files.h"
#include "tests/support/shaders/program_fixture.h"

namespace shadertest {
namespace {

using gfxtest::kBackBufferHeight;
using gfxtest::kBackBufferWidth;
using gfxtest::PatternImage;

// Each PostCase joins an effect file and its input pictures to a Reference, a function that gives
// the expected colour of a pixel. PostProgramTest uploads every picture as a texture and keeps a
// CpuTexture of the same image under the same parameter name, so program and formula sample equal
// data. The pass is then drawn with DrawPostQuad, and ExpectPixels compares the result with the
// reference for the same QuadShape. The constants handed to a reference have to equal the
// parameters its case sets or, where it sets none, the defaults in the effect file.
constexpr float W = kBackBufferWidth;
constexpr float H = kBackBufferHeight;
constexpr float kPixelX = 1 / W, kPixelY = 1 / H;  // g_PixelRatio: one texel of the full targets

// The textures a program reads, by parameter name; every post sampler clamps.
struct Inputs {
  // Looked up with at(), which throws for a missing name, so a formula that asks for a texture its
  // case does not list fails instead of reading black.
  std::map<std::string, CpuTexture> textures;
  Colour Linear(const std::string& name, float u, float v) const {
    return textures.at(name).Sample(u, v, Filter::Linear, Address::Clamp);
  }
  Colour Point(const std::string& name, float u, float v) const {
    return textures.at(name).Sample(u, v, Filter::Point, Address::Clamp);
  }
};

using Reference = std::function<Colour(const Inputs&, const PixelCoords&)>;

// The parameters reach only the program; the reference has to be given the same values separately.
// BloomVWithScaleSet, for example, sets g_BloomScale to 0.5 and also passes 0.5 to Gaussian.
struct PostCase {
  const char* name;
  const char* file;
  QuadShape shape;
  std::vector<std::pair<std::string, gfx::ImageData>> textures;
  std::vector<std::pair<std::string, std::vector<float>>> parameters;  // beyond g_PixelRatio; others keep defaults
  bool ignoresDepth;  // the pass turns the depth test off
  Reference reference;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const PostCase& c, std::ostream* out) { *out << c.name; }

// --- the formulas ---

constexpr std::array<float, 7> kGauss = {0.199471f, 0.176033f, 0.120985f, 0.064759f,
                                         0.026995f, 0.008764f, 0.002216f};

// Averages 16 taps at half and one and a half texels to either side. Around the middle of a 4x4
// block these offsets fall on the centres of its texels, so linear filtering returns each texel
// unmixed.
Reference DownFilter() {
  return [](const Inputs& in, const PixelCoords& p) {
    const float offsets[4] = {1.5f, 0.5f, -0.5f, -1.5f};
    Colour sum;
    for (float a : offsets)
      for (float b : offsets) sum = sum + in.Linear("g_txSrcColor", p.u0 + kPixelX * a, p.v0 + kPixelY * b);
    return sum / 16;
  };
}

// The curve is applied to alpha as well as to the colours. With luminance 0.06, an input of 1 is
// scaled to 2.951, raised to 16.556 by the second factor, lowered to 11.556, mapped to 0.536 and
// quartered to 0.134. Inputs below about 0.507 end at 0.
Reference BrightPass(float luminance) {
  return [luminance](const Inputs& in, const PixelCoords& p) {
    auto curve = [luminance](float q) {
      const float middleGray = 0.18f, whiteCutOff = 0.8f;
      // The 0.001 keeps the division finite at a luminance of 0.
      q *= middleGray / (luminance + 0.001f);
      q *= 1 + q / (whiteCutOff * whiteCutOff);
      q -= 5;
      // Has to come before the division: black arrives here as -5 and would otherwise give -5 / 5
      // = -1.
      q = std::max(q, 0.0f);
      q = q / (10 + q);
      return q * 0.25f;
    };
    const Colour c = in.Linear("g_txSrcColor", p.u0, p.v0);
    return Colour{curve(c.r), curve(c.g), curve(c.b), curve(c.a)};
  };
}

// Takes 13 taps along one axis, chosen by setting dx or dy to 1 and the other to 0. The weights,
// counted on both sides of the centre, add up to 0.998975, so a flat picture keeps its brightness
// at scale 1 and gains about half at 1.5.
Reference Gaussian(float dx, float dy, float scale) {
  return [=](const Inputs& in, const PixelCoords& p) {
    Colour sum;
    for (int k = -6; k <= 6; ++k)
      sum = sum + kGauss[static_cast<size_t>(std::abs(k))] *
                      in.Linear("g_txSrcColor", p.u0 + kPixelX * dx * k, p.v0 + kPixelY * dy * k);
    return sum * scale;
  };
}

Reference Copy() {
  return [](const Inputs& in, const PixelCoords& p) { return in.Linear("g_txSrcColor", p.u0, p.v0); };
}

// The scene is read at the second coordinate set and the source at the first, because the two
// cover different parts of their textures when a quarter is enlarged. Alpha is added like the
// colours.
Reference Combine() {
  return [](const Inputs& in, const PixelCoords& p) {
    return in.Point("g_txSceneColor", p.u1, p.v1) + in.Linear("g_txSrcColor", p.u0, p.v0);
  };
}

Reference DepthOfField(float focalPlane, float focalScale) {
  return [=](const Inputs& in, const PixelCoords& p) {
    const float z = 1 - in.Linear("g_txSrcPosition", p.u0, p.v0).b;
    const float blur = std::clamp(std::abs((z - focalPlane) * focalScale), 0.0f, 1.0f);
    const Colour sharp = in.Linear("g_txSceneColor", p.u1, p.v1);
    const Colour blurred = in.Linear("g_txSrcColor", p.u0, p.v0);
    Colour c = sharp + (blurred - sharp) * blur;
    c.a = 1;
    return c;
  };
}

Reference RadialBlur() {
  return [](const Inputs& in, const PixelCoords& p) {
    // The half texel is added before centring and not taken off again, so even the first tap, at
    // scale 1, reads half a texel right of and below the pixel.
    const float ux = p.u0 + kPixelX * 0.5f - 0.5f, uy = p.v0 + kPixelY * 0.5f - 0.5f;
    Colour sum;
    for (int i = 0; i < 16; ++i) {
      // Runs from 1 at i = 0 to 0.8 at i = 15, pulling the taps towards the centre of the picture.
      const float s = 1 - 0.2f * static_cast<float>(i) / 15;
      sum = sum + in.Linear("g_txSrcColor", ux * s + 0.5f, uy * s + 0.5f);
    }
    return sum / 16;
  };
}

Reference MotionBlur(float blurConst) {
  return [=](const Inputs& in, const PixelCoords& p) {
    const Colour current = in.Point("g_txSrcVelocity", p.u0, p.v0);
    const Colour last = in.Point("g_txSrcVelocityLast", p.u0, p.v0);
    // Squared lengths suffice for the comparison. It is strict, so on a tie the current velocity
    // is used; the ties made in Velocities() test this.
    const bool lastFaster = last.r * last.r + last.g * last.g > current.r * current.r + current.g * current.g;
    const Colour v = lastFaster ? last : current;
    // Green is negated because texture v grows downwards.
    const float vx = v.r * blurConst, vy = -v.g * blurConst;
    Colour sum;
    for (int i = 0; i < 12; ++i) {
      // The first tap is the pixel itself and the last lies at 11/12 of the velocity, so its full
      // length is never reached.
      const float f = static_cast<float>(i) / 12;
      sum = sum + in.Linear("g_txSrcColor", p.u0 - vx * f, p.v0 - vy * f);
    }
    return sum / 12;
  };
}

// --- the pictures ---

gfx::ImageData Noise(uint32_t seed) { return PatternImage(kBackBufferWidth, kBackBufferHeight, seed); }
gfx::ImageData Smooth(uint32_t seed) { return SmoothImage(kBackBufferWidth, kBackBufferHeight, seed); }
// A working region shrunk to the top-left quarter, the rest transparent
// white as every pass leaves its target.
gfx::ImageData QuarterNoise(uint32_t seed) {
  // A quarter of each side, thus a sixteenth of the area.
  return InTopLeftCorner(PatternImage(kBackBufferWidth / 4, kBackBufferHeight / 4, seed), kBackBufferWidth,
                         kBackBufferHeight);
}
gfx::ImageData QuarterSmooth(uint32_t seed) {
  return InTopLeftCorner(SmoothImage(kBackBufferWidth / 4, kBackBufferHeight / 4, seed), kBackBufferWidth,
                         kBackBufferHeight);
}

// Velocities of up to a few texels in red and green. Every third texel is
// a tie: the previous frame's velocity is as long as the current one but
// points elsewhere (one of red, green zero, so the two lengths are the same
// float however they are summed). Elsewhere the lengths differ clearly.
std::pair<gfx::ImageData, gfx::ImageData> Velocities() {
  gfx::ImageData current = Noise(21), last = Noise(22);
  auto lengthOf = [](const uint8_t* t) { return t[0] * t[0] + t[1] * t[1]; };
  for (size_t i = 0; i < current.rgba.size(); i += 4) {
    uint8_t* now = &current.rgba[i];
    uint8_t* before = &last.rgba[i];
    for (uint8_t* t : {now, before}) {
      // Leaves 0 to 11, at most 11/255 = 0.043 of the picture's width or height.
      t[0] = static_cast<uint8_t>(t[0] % 12);
      t[1] = static_cast<uint8_t>(t[1] % 12);
    }
    // i / 12 numbers the ties, so the zeroed channel alternates: texel 0 loses red and texel 3
    // green. Swapping the channels then gives the previous velocity the same length. In the other
    // texels one step of red is enough to end an equality, as it always changes the square.
    if ((i / 4) % 3 == 0) {
      now[(i / 12) % 2] = 0;
      before[0] = now[1];
      before[1] = now[0];
    } else {
      while (lengthOf(before) == lengthOf(now)) before[0] = static_cast<uint8_t>((before[0] + 1) % 12);
    }
  }
  return {current, last};
}

// An empty parameter list tests the effect's own default, which is repeated in the reference:
// luminance 0.06, bloom scale 1.5, focus 0.5 with scale 4, blur constant 1. Changing a default in
// an effect file means changing it here too.
std::vector<PostCase> Cases() {
  const auto [velocity, velocityLast] = Velocities();
  return {
      {"DownFilterAverages4x4", "PP_ColorDownFilter4.fx", kReduceToQuarter,
       {{"g_txSrcColor", Noise(1)}}, {}, false, DownFilter()},
      {"BrightPassDefaultLuminance", "PP_ColorBrightPass.fx", kWithinQuarter,
       {{"g_txSrcColor", QuarterNoise(2)}}, {}, false, BrightPass(0.06f)},
      {"BrightPassWithLowerLuminance", "PP_ColorBrightPass.fx", kWithinQuarter,
       {{"g_txSrcColor", QuarterNoise(3)}}, {{"g_Luminance", {0.02f}}}, false, BrightPass(0.02f)},
      // Near the region's edge the taps read the transparent white around it.
      {"BlurVInQuarterRegion", "PP_ColorBlurV.fx", kWithinQuarter, {{"g_txSrcColor", QuarterNoise(4)}}, {}, true,
       Gaussian(0, 1, 1)},
      {"BlurHInQuarterRegion", "PP_ColorBlurH.fx", kWithinQuarter, {{"g_txSrcColor", QuarterNoise(5)}}, {}, true,
       Gaussian(1, 0, 1)},
      {"BloomHWithDefaultScale", "PP_ColorBloomH.fx", kWholeTarget, {{"g_txSrcColor", Noise(6)}}, {}, true,
       Gaussian(1, 0, 1.5f)},
      {"BloomVWithScaleSet", "PP_ColorBloomV.fx", kWholeTarget, {{"g_txSrcColor", Noise(7)}},
       {{"g_BloomScale", {0.5f}}}, true, Gaussian(0, 1, 0.5f)},
      {"UpFilterEnlargesQuarter", "PP_ColorUpFilter4.fx", kEnlargeQuarter, {{"g_txSrcColor", QuarterNoise(8)}}, {},
       false, Copy()},
      // Sums above 1 saturate in the 8-bit target.
      {"Combine4AddsEnlargedQuarter", "PP_ColorCombine4.fx", kEnlargeQuarter,
       {{"g_txSrcColor", QuarterSmooth(9)}, {"g_txSceneColor", Noise(10)}}, {}, false, Combine()},
      {"CombineAddsSceneToSource", "pp_colorcombine.fx", kWholeTarget,
       {{"g_txSrcColor", Noise(11)}, {"g_txSceneColor", Noise(12)}}, {}, true, Combine()},
      {"DepthOfFieldWithDefaultFocus", "PP_DofCombine.fx", kWholeTarget,
       {{"g_txSrcColor", Noise(13)}, {"g_txSceneColor", Noise(14)}, {"g_txSrcPosition", Noise(15)}}, {}, true,
       DepthOfField(0.5f, 4)},
      {"DepthOfFieldWithFocusSet", "PP_DofCombine.fx", kWholeTarget,
       {{"g_txSrcColor", Noise(16)}, {"g_txSceneColor", Noise(17)}, {"g_txSrcPosition", Noise(18)}},
       {{"g_fFocalPlane", {0.3f}}, {"g_fFocalScale", {2}}}, true, DepthOfField(0.3f, 2)},
      {"RadialBlurTowardsTheCentre", "PP_ColorRadialBlur.fx", kWholeTarget, {{"g_txSrcColor", Smooth(19)}}, {},
       false, RadialBlur()},
      {"MotionBlurFasterVelocity", "PP_MotionBlur.fx", kWholeTarget,
       {{"g_txSrcColor", Smooth(20)}, {"g_txSrcVelocity", velocity}, {"g_txSrcVelocityLast", velocityLast}}, {},
       false, MotionBlur(1)},
      {"MotionBlurConstantSet", "PP_MotionBlur.fx", kWholeTarget,
       {{"g_txSrcColor", Smooth(23)}, {"g_txSrcVelocity", velocity}, {"g_txSrcVelocityLast", velocityLast}},
       {{"g_fPixelBlurConst", {1.5f}}}, false, MotionBlur(1.5f)},
  };
}

class PostProgramTest : public ProgramTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(PostProgramTest, MatchesItsFormula) {
  const PostCase& c = GetParam();
  std::shared_ptr<gfx::Effect> program = LoadDataEffect(Device(), c.file);
  ASSERT_NE(program, nullptr);
  ASSERT_TRUE(program->SetTechnique("PostProcess"));
  Inputs inputs;
  std::vector<std::shared_ptr<gfx::Texture>> targets;
  for (const auto& [parameter, image] : c.textures) {
    targets.push_back(AsRenderTarget(image));
    ASSERT_TRUE(program->SetTexture(parameter, targets.back())) << parameter;
    // emplace keeps the first entry of a name while the effect is set again, so a case has to list
    // each parameter once.
    inputs.textures.emplace(parameter, CpuTexture(image));
  }
  const float pixelRatio[2] = {kPixelX, kPixelY};
  program->SetFloatArray("g_PixelRatio", pixelRatio, 2);
  for (const auto& [parameter, values] : c.parameters)
    ASSERT_TRUE(program->SetFloatArray(parameter, values.data(), static_cast<uint32_t>(values.size()))) << parameter;

  // The chain clears each destination to transparent white first. Where
  // the pass turns the depth test off, a depth buffer in front of the quad
  // must not hold it back.
  Device().Clear(gfx::kClearTarget | gfx::kClearDepth, 0x00FFFFFF, 0.0f);
  // For the other programs the test stays off, since the buffer was just cleared to 0, the nearest
  // depth.
  Device().SetRenderState(gfx::RenderState::ZEnable, c.ignoresDepth);
  DrawPostQuad(*program, c.shape);
  Device().SetRenderState(gfx::RenderState::ZEnable, false);

  ExpectPixels(c.shape, [&](const PixelCoords& p) { return c.reference(inputs, p); });
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Programs, PostProgramTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PostCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace shadertest
