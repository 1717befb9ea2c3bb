// The warm-up log keys each draw by numbers, and records from the first
// warm-up on; it writes a line only for a combination it has not seen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/base/vertex_types.h"
#include "platform/gfx/gl_warm_up_log.h"

namespace gfx {
namespace {

class Layout : public VertexDeclaration {
 public:
  explicit Layout(std::span<const VertexElement> elements) : VertexDeclaration(elements) {}
};

constexpr GLuint kProgram = 7;
constexpr GLuint kPicture = 3, kTarget = 4;

class WarmUpLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.NotePassProgram(kProgram, {"test.fx", "Flat", 0, 1});
    log.NoteTexture(kPicture, "ppm");
    log.NoteTexture(kTarget, "t1");
  }
  void Draw(GLuint texture, uint32_t states = 0x10) {
    units[0] = texture;
    log.NoteDraw(kProgram, states, sizeof(VertexPosTCol), layout, log.LayoutNumber(kPosTColElements), units);
  }

  GlWarmUpLog log;
  Layout layout{kPosTColElements};
  std::array<GLuint, GlStateCache::kMaxTextureUnits> units{};
};

TEST_F(WarmUpLogTest, RecordsNothingBeforeTheFirstWarmUp) {
  Draw(kPicture);
  EXPECT_TRUE(log.Unwarmed().empty());
  log.StartWarmUp({});
  Draw(kPicture);
  EXPECT_EQ(log.Unwarmed().size(), 1u);
}

TEST_F(WarmUpLogTest, OneLinePerCombinationTellingTextureKindsAndStatesApart) {
  log.StartWarmUp({});
  Draw(kPicture);
  Draw(kPicture);
  Draw(kTarget);
  Draw(kTarget, 0x11);
  Draw(0);
  const std::vector<std::string> missed = log.Unwarmed();
  ASSERT_EQ(missed.size(), 4u);
  EXPECT_TRUE(missed[0].ends_with("\tppm")) << missed[0];
  EXPECT_TRUE(missed[1].ends_with("\tt1")) << missed[1];
  EXPECT_TRUE(missed[3].ends_with("\t-")) << "no texture bound: " << missed[3];
  EXPECT_NE(missed[1], missed[2]) << "states are part of the combination";

  // A texture forgotten and its name given to another kind.
  log.ForgetTexture(kPicture);
  log.NoteTexture(kPicture, "nn1");
  Draw(kPicture);
  ASSERT_EQ(log.Unwarmed().size(), 5u);
  EXPECT_TRUE(log.Unwarmed()[4].ends_with("\tnn1"));
}

}  // namespace
}  // namespace gfx
