// Anti-aliasing with multisampled targets: edges get the coverage between
// their two colours, while full-screen copies, clears and readbacks of the
// resolved pictures stay exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/gfx/gl_device.h"
#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

using gfx::RenderState;

// The devices below are made at this size, so the buffer Read allocates and the row width Pixel
// uses match the back buffer.
constexpr uint32_t W = kBackBufferWidth;
constexpr uint32_t H = kBackBufferHeight;
// Offered by every driver that multisamples (llvmpipe offers this one only).
constexpr uint32_t kSamples = 4;

// One device per sample count for the test program.
gfx::Device* DeviceWith(uint32_t samples, std::string* error) {
  // The map owns the devices until the program exits; callers get raw pointers and must not delete
  // them. Tests with the same count share a device, and with it the state an earlier test left.
  static std::map<uint32_t, std::unique_ptr<gfx::Device>> devices;
  // Indexing adds an empty entry for a new count, and references into a map stay valid as it
  // grows.
  std::unique_ptr<gfx::Device>& device = devices[samples];
  // A failed creation leaves the entry null, so a later call with that count tries again. A device
  // already made is returned without touching error.
  if (!device) {
    gfx::HeadlessOptions options;
    options.width = W;
    options.height = H;
    options.samples = samples;
    device = gfx::CreateHeadlessDevice(options, error);
  }
  return device.get();
}

// Each test gets fresh layouts and effects on a shared device. A subclass chooses the device
// through Samples. The drawing helpers go to whichever target is current, while Read takes the
// back buffer.
class MultisampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Called from SetUp rather than a constructor, so an override of Samples takes effect.
    device = DeviceWith(Samples(), &error);
    ASSERT_NE(device, nullptr) << error;
    // Takes whatever is bound to slot 0 as the back buffer, so a test that binds another target
    // has to bind the back buffer again before it ends.
    backBuffer = device->GetRenderTarget(0);
    // States persist on the shared device, so they are put back here: ClearsReachEverySample, for
    // one, ends with ZEnable on.
    device->SetRenderState(RenderState::ZEnable, false);
    device->SetRenderState(RenderState::AlphaBlendEnable, false);
    device->SetRenderState(RenderState::AlphaTestEnable, false);
    device->SetRenderState(RenderState::CullMode, gfx::Cull::None);
    device->Clear(gfx::kClearTarget | gfx::kClearDepth, 0xFF000000, 1.0f);
    screenLayout = device->CreateVertexDeclaration(kPosTColElements);
    quadLayout = device->CreateVertexDeclaration(kQuadElements);
    flat = CompileOrFail(*device, kFlatEffect);
    copy = CompileOrFail(*device, kCopyEffect);
  }
  virtual uint32_t Samples() const { return kSamples; }

  std::vector<uint8_t> Read() {
    std::vector<uint8_t> rgba(size_t{W} * H * 4);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not compile
    // in a function that must return one.
    EXPECT_TRUE(device->ReadBackBuffer(rgba.data()));
    return rgba;
  }
  static uint32_t Pixel(const std::vector<uint8_t>& rgba, uint32_t x, uint32_t y) { return PixelAt(rgba, W, x, y); }

  void Draw(gfx::PrimitiveType type, const std::vector<VertexPosTCol>& vertices) {
    device->SetVertexDeclaration(screenLayout);
    ASSERT_TRUE(flat->SetTechnique("Flat"));
    const auto count = static_cast<uint32_t>(vertices.size());
    // A list takes three vertices a triangle, a strip one more after the first two, so 4 vertices
    // give 2. Other types would be miscounted, and count - 2 is unsigned, so a strip needs at
    // least two vertices.
    DrawEveryPass(*device, *flat, type, type == gfx::PrimitiveType::TriangleList ? count / 3 : count - 2,
                  vertices.data(), sizeof(VertexPosTCol));
  }
  // A white triangle whose long edges cross the pixel grid at shallow angles.
  void DrawSlantedTriangle(float z = 0.0f) {
    // Pixel (10, 12) lies well inside and (60, 28) outside. Several tests sample both, so the
    // corners cannot be moved freely.
    Draw(gfx::PrimitiveType::TriangleList,
         {{2, 2, z, 1, 0xFFFFFFFF}, {61, 9, z, 1, 0xFFFFFFFF}, {5, 29, z, 1, 0xFFFFFFFF}});
  }
  void DrawRect(float x0, float y0, float x1, float y1, float z, uint32_t colour) {
    Draw(gfx::PrimitiveType::TriangleStrip,
         {{x0, y0, z, 1, colour}, {x1, y0, z, 1, colour}, {x0, y1, z, 1, colour}, {x1, y1, z, 1, colour}});
  }
  // The post quad from -0.5 to the size - 0.5: texel for pixel.
  void CopyToCurrentTarget(const std::shared_ptr<gfx::Texture>& source) {
    DrawCopy(*device, *copy, quadLayout, source, -0.5f, -0.5f, W - 0.5f, H - 0.5f, 0, 0, 1, 1);
  }
  std::shared_ptr<gfx::Texture> Target() {
    std::shared_ptr<gfx::Texture> target = device->CreateRenderTarget(W, H, gfx::PixelFormat::A8R8G8B8);
    EXPECT_NE(target, nullptr);
    return target;
  }

  gfx::Device* device = nullptr;
  // These are released with the test, before the device, which the static map keeps alive.
  std::shared_ptr<gfx::Surface> backBuffer;
  std::shared_ptr<gfx::VertexDeclaration> screenLayout;
  std::shared_ptr<gfx::VertexDeclaration> quadLayout;
  std::shared_ptr<gfx::Effect> flat;
  std::shared_ptr<gfx::Effect> copy;
};

struct EdgeCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  uint32_t samples;
};

class EdgeCoverageTest : public MultisampleTest, public ::testing::WithParamInterface<EdgeCase> {
 protected:
  uint32_t Samples() const override { return GetParam().samples; }
};

TEST_P(EdgeCoverageTest, EdgesGetTheCoverageOfTheirSamples) {
  DrawSlantedTriangle();
  const std::vector<uint8_t> rgba = Read();
  std::set<uint32_t> levels;
  for (uint32_t y = 0; y < H; ++y)
    for (uint32_t x = 0; x < W; ++x) {
      const uint32_t pixel = Pixel(rgba, x, y);
      const uint32_t red = (pixel >> 16) & 0xFF;
      // Multiplying by 0x010101 copies red into the three colour channels: 0x80 becomes 0x808080.
      // White over black can give nothing but greys.
      EXPECT_EQ(pixel, 0xFF000000u | red * 0x010101u) << "grey and opaque at " << x << ", " << y;
      levels.insert(red);
    }
  EXPECT_EQ(Pixel(rgba, 10, 12), 0xFFFFFFFFu) << "inside";
  EXPECT_EQ(Pixel(rgba, 60, 28), 0xFF000000u) << "outside";
  // The parameter 0 of the first case counts as one sample.
  if (Samples() <= 1) {
    EXPECT_EQ(levels, (std::set<uint32_t>{0, 255})) << "one sample: the two colours only";
  } else {
    // The mean of the covered samples: a multiple of 255 / samples.
    for (uint32_t level : levels) {
      // With 4 samples, one covered gives 255 / 4 = 63.75, stored as 64, and 64 * 4 / 255 = 1.004
      // is within 0.02 of 1. A level of 100 would give 1.57 and fail.
      const float covered = static_cast<float>(level) * static_cast<float>(Samples()) / 255.0f;
      EXPECT_NEAR(covered, std::round(covered), 0.02f) << level;
    }
    // Four samples allow five levels, 0, 64, 128, 191 and 255, of which at least four must occur.
    EXPECT_GE(levels.size(), size_t{Samples()}) << "every share of the samples occurs along the edges";
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, EdgeCoverageTest,
                         ::testing::Values(EdgeCase{"One", 0}, EdgeCase{"Four", kSamples}),
                         [](const ::testing::TestParamInfo<EdgeCase>& edge) { return edge.param.name; });

TEST_F(MultisampleTest, FullScreenCopiesStayTexelExact) {
  // A draw of geometry with a vertex stage first: it shades every sample,
  // which the pre-transformed copies after it must not keep.
  device->SetVertexDeclaration(device->CreateVertexDeclaration(kPosColElements));
  ASSERT_TRUE(flat->SetTechnique("Flat"));
  // These corners are in clip space, -1 to 1, unlike the pixel coordinates of the pre-transformed
  // vertices.
  const VertexPosCol triangle[] = {{{-1, -1, 0.5f}, 0xFFFFFFFF}, {{1, -1, 0.5f}, 0xFFFFFFFF}, {{0, 1, 0.5f}, 0xFFFFFFFF}};
  DrawEveryPass(*device, *flat, gfx::PrimitiveType::TriangleList, 1, triangle, sizeof(VertexPosCol));

  const gfx::ImageData image = PatternImage(W, H, 7);
  const std::shared_ptr<gfx::Texture> picture = device->CreateTexture(image);
  const std::shared_ptr<gfx::Texture> target = Target();
  ASSERT_TRUE(picture && target);
  device->SetRenderTarget(0, target->GetSurfaceLevel(0));
  CopyToCurrentTarget(picture);
  // Unbinds the target before it is sampled, so the copy does not read the texture it draws to.
  device->SetRenderTarget(0, backBuffer);
  CopyToCurrentTarget(target);
  EXPECT_EQ(Read(), image.rgba) << "picture -> target -> back buffer";

  // The back buffer's samples copied sample for sample onto a target.
  const std::shared_ptr<gfx::Texture> copied = Target();
  ASSERT_TRUE(device->StretchRect(backBuffer, copied->GetSurfaceLevel(0)));
  // Wipes the picture from the back buffer, so the comparison below can be met only by what the
  // surface copy stored.
  device->Clear(gfx::kClearTarget, 0xFF000000, 0.0f);
  CopyToCurrentTarget(copied);
  EXPECT_EQ(Read(), image.rgba) << "through the surface copy";
}

TEST_F(MultisampleTest, EachReadSeesWhatWasDrawnBeforeIt) {
  const std::shared_ptr<gfx::Texture> target = Target();
  // The second round is the telling one: a resolved picture kept from the first would still give
  // red.
  const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00};
  for (uint32_t colour : colours) {
    device->SetRenderTarget(0, target->GetSurfaceLevel(0));
    device->Clear(gfx::kClearTarget, colour, 0.0f);
    device->SetRenderTarget(0, backBuffer);
    CopyToCurrentTarget(target);
    EXPECT_EQ(Pixel(Read(), 5, 5), colour) << "the target sampled after each drawing";
  }
  // The back buffer stays bound between two reads and a draw.
  DrawRect(0, 0, 8, 8, 0, 0xFF0000FF);
  EXPECT_EQ(Pixel(Read(), 4, 4), 0xFF0000FFu);
  // No target change comes between the last read and this draw, so the next read has to resolve
  // again or it would still find blue.
  DrawRect(0, 0, 8, 8, 0, 0xFFFFFF00);
  EXPECT_EQ(Pixel(Read(), 4, 4), 0xFFFFFF00u);

  // A read made later gives the same resolved picture.
  DrawSlantedTriangle();
  const std::vector<uint8_t> now = Read();
  std::vector<uint8_t> later(now.size());
  // The request must come before the collect. Nothing is drawn after the first read, so the bytes
  // must agree, and the buffer needs the same size.
  ASSERT_TRUE(device->RequestBackBufferRead());
  ASSERT_TRUE(device->CollectBackBufferRead(later.data()));
  EXPECT_EQ(later, now);
}

TEST_F(MultisampleTest, ClearsReachEverySample) {
  DrawSlantedTriangle();
  device->Clear(gfx::kClearTarget, 0xFF204060, 0.0f);
  std::vector<uint8_t> rgba = Read();
  // A cleared pixel holds the bytes 0x20, 0x40, 0x60 and 0xFF, so 0x20 occurs once in each and a
  // uniform picture has W * H of them.
  EXPECT_EQ(std::count(rgba.begin(), rgba.end(), 0x20), std::ptrdiff_t{W} * H) << "nothing of the edges is left";

  DrawSlantedTriangle();
  // The cleared corner ends at x = 15, y = 7, the pixel checked below; (10, 12) lies under it and
  // keeps the triangle's white.
  device->ClearTopLeft(0xFF00FF00, 16, 8);
  // Sets alpha to 0x80 and leaves the colours, so the pixel outside the triangle still has
  // 0x204060 from the first clear.
  device->Clear(gfx::kClearAlpha, 0x80000000, 0.0f);
  rgba = Read();
  EXPECT_EQ(Pixel(rgba, 15, 7), 0x8000FF00u) << "scissored, then alpha only";
  EXPECT_EQ(Pixel(rgba, 10, 12), 0x80FFFFFFu);
  EXPECT_EQ(Pixel(rgba, 60, 28), 0x80204060u);

  // The multisampled depth buffer, tested sample by sample.
  device->SetRenderState(RenderState::ZEnable, true);
  device->Clear(gfx::kClearTarget | gfx::kClearDepth, 0xFF000000, 1.0f);
  DrawSlantedTriangle(0.5f);
  // Drawn second but farther away, 0.7 against 0.5, so it must fail at the samples the triangle
  // covered and pass at the others, even within one edge pixel.
  DrawRect(0, 0, W, H, 0.7f, 0xFF0000FF);
  rgba = Read();
  EXPECT_EQ(Pixel(rgba, 10, 12), 0xFFFFFFFFu) << "the nearer triangle";
  EXPECT_EQ(Pixel(rgba, 60, 28), 0xFF0000FFu) << "the farther quad around it";
  // White adds the same to red and green, and blue adds to neither: two white samples of four give
  // 128 in both.
  for (uint32_t y = 0; y < H; ++y)
    for (uint32_t x = 0; x < W; ++x)
      EXPECT_EQ(Pixel(rgba, x, y) >> 16 & 0xFF, Pixel(rgba, x, y) >> 8 & 0xFF)
          << "a mix of white and blue only, at " << x << ", " << y;
}

TEST(MultisampleRefusal, ACountTheDriverLacksIsRefusedNamingTheOffered) {
  std::string error;
  EXPECT_EQ(DeviceWith(3, &error), nullptr);
  EXPECT_NE(error.find("3 samples per pixel"), std::string::npos) << error;
  // A device's call makes its context current for the query.
  gfx::Device* device = DeviceWith(kSamples, &error);
  ASSERT_NE(device, nullptr) << error;
  device->Finish();
  const std::vector<uint32_t> offered = gfx::OfferedSampleCounts();
  EXPECT_NE(std::find(offered.begin(), offered.end(), kSamples), offered.end());
  // The text checked is still that of the refused count, because DeviceWith leaves error alone
  // when it returns a device made before.
  for (uint32_t count : offered) EXPECT_NE(error.find(std::to_string(count)), std::string::npos) << error;
}

}  // namespace
}  // namespace gfxtest
