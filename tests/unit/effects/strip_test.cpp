/*
 * Drives a CStrip, and the path script on its own, and compares the state and the recorded draws
 * with worked values. Two followers read the same script: the scout runs ahead and places
 * logoObjects, while the trail lays ribs, spawns arrow children and leads the camera. Ribs fill a
 * ring of segments, and an expired strip goes on until zoomTextStarted is set. Labels and
 * placements draw from the shared StripRandom, so tests copy it just before an Update and replay
 * the draws in the same order. Some tests write timers or counts directly to start close to the
 * moment they examine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "render/device_context.h"
#include "render/texture.h"
#include "core/effect_class.h"
#include "effects/little_arrow.h"
#include "effects/logo_3d.h"
#include "effects/strip.h"
#include "render/camera.h"
#include "support/core/isolated_registry.h"
#include "tests/support/effects/effect_scene.h"
#include "tests/support/gfx/draw_states.h"
#include "tests/support/core/case_name.h"

namespace {

using scenetest::RecordedDraw;

constexpr float kSixtieth = 1.0f / 60.0f;
constexpr float kRibPeriod = 0.016666668f;
constexpr float kHalfTurn = 3.141575052390806f;

// Each strip starts from the generators' program-start states, with no
// objects on show and no zoom text (the scene's reset).
class Strip : public scenetest::EffectScene<CStrip, EffectClassId::Strip> {
 protected:
  // The timeline runs it for 80 s.
  CStrip* Start(float duration = 80.0f) { return EffectScene::Start(duration); }
  int32_t TotalRibs(const CStrip& strip) const {
    int32_t total = 0;
    for (int32_t count : strip.ribCount) total += count;
    return total;
  }
};

// One entry per child in the order of GetChildren; a child of another type would show up as a null
// pointer rather than be left out.
std::vector<CLittleArrow*> Arrows(CStrip& strip) {
  std::vector<CLittleArrow*> arrows;
  for (CEffect* child : strip.GetChildren()) arrows.push_back(dynamic_cast<CLittleArrow*>(child));
  return arrows;
}

uint32_t Alpha(const StripVertex& vertex) { return vertex.colour >> 24; }

TEST_F(Strip, StartsWithFirstLabelsAndTheScoutTwoSecondsAhead) {
  CCamera* camera = GetCurrentCamera();
  camera->SetPosition(Vector3(-1.0f, 0.5f, 123.0f));
  CRandom expected;
  CStrip* strip = Start();
  for (size_t i = 0; i < CStrip::kSegmentCount; ++i) {
    EXPECT_EQ(IdNumber(strip->labelId[i]), static_cast<int32_t>(expected.Next() % 9) + 141) << i;
    EXPECT_EQ(strip->ribCount[i], 0);
    const CStrip::Segment& segment = strip->segmentVertices[i];
    for (size_t v = 0; v < segment.size(); ++v) {
      EXPECT_EQ(segment[v].u, v % 2 == 0 ? 0.0f : 1.0f);
      // The integer division gives both vertices of a rib the same v, so the nine ribs of a
      // segment span 0 to 1 in steps of an eighth.
      EXPECT_EQ(segment[v].v, static_cast<float>(v / 2) / 8.0f);
    }
  }
  EXPECT_EQ(StripRandom.state, expected.state) << "the scout's lead places nothing";
  EXPECT_TRUE(logoObjects.empty());
  EXPECT_EQ(strip->scout.stepIndex, 1);
  EXPECT_NEAR(strip->scout.position.y, -16.0f, 1e-3f);
  EXPECT_NEAR(strip->scout.position.x, 0.0f, 1e-4f);
  EXPECT_EQ(strip->trail.stepIndex, 0);
  EXPECT_EQ(strip->cameraFollow.z, 123.0f) << "taken over from wherever the camera was";
  EXPECT_EQ(strip->cameraFollow.x, -1.0f);
}

// --- The script ---

TEST(StripPath, StraightLastsItsSecondThenTheNextOneSpawns) {
  PathFollower follower;
  int frames = 0;
  bool spawned = false;
  while (follower.stepIndex == 0 && frames < 1000) {
    // Only the last call's result survives the loop: true means that a straight command has just
    // begun, the moment at which the strip spawns an arrow.
    spawned = AdvancePath(follower, kSixtieth);
    ++frames;
  }
  EXPECT_EQ(frames, 61) << "a timer of 1 s, ended only once below zero";
  EXPECT_TRUE(spawned) << "command 1 is straight too";
  // The new command gets its full second. The time by which the old timer overran is not carried
  // over, so a script run in frames takes longer than its timers add up to.
  EXPECT_EQ(follower.stepTimer, 1.0f);
  EXPECT_NEAR(follower.position.y, -8.0f * 61.0f / 60.0f, 1e-3f);
  EXPECT_EQ(follower.heading, 3.1415927f);
}

// A turn ends only once its timer has run out and its heading has been reached. Here the half
// second is over after about 30 frames, but 180 degrees at 4 a frame need 45, so the turning
// decides.
TEST(StripPath, HalfTurnTakesAsLongAsItsTurnAtFourDegreesAFrame) {
  PathFollower follower;
  follower.stepIndex = 4;  // a half turn to the right, then one to the left
  follower.stepTimer = 0.5f;
  const float start = follower.heading;
  int frames = 0;
  float previous = follower.heading;
  while (follower.stepIndex == 4 && frames < 1000) {
    EXPECT_FALSE(AdvancePath(follower, kSixtieth));
    EXPECT_LE(previous - follower.heading, 0.06981317f + 1e-6f) << frames;
    previous = follower.heading;
    ++frames;
  }
  EXPECT_EQ(frames, 46) << "45 frames of 4 degrees, then the remaining sliver";
  EXPECT_EQ(follower.heading, static_cast<float>(start - 3.141575052390806)) << "stops on its target";
  EXPECT_EQ(follower.targetHeading, follower.heading);
  EXPECT_EQ(follower.stepTimer, 0.5f) << "the next command is a turn";
}

TEST(StripPath, TurnAlreadyDoneStillWaitsForItsHalfSecond) {
  PathFollower follower;
  follower.stepIndex = 4;
  follower.stepTimer = 0.5f;
  // Only 0.005 rad of the half turn left.
  follower.targetHeading = follower.heading + kHalfTurn - 0.005f;
  int frames = 0;
  while (follower.stepIndex == 4 && frames < 1000) {
    AdvancePath(follower, kSixtieth);
    ++frames;
  }
  EXPECT_GE(frames, 30) << "half a second of frames";
  EXPECT_LE(frames, 31);
  // A long frame ends a command in one go, but only one.
  PathFollower stalled;
  EXPECT_TRUE(AdvancePath(stalled, 10.0f));
  EXPECT_EQ(stalled.stepIndex, 1);
  EXPECT_NEAR(stalled.position.y, -80.0f, 1e-3f);
}

TEST(StripPath, FollowerAtTheEndOfTheScriptStaysPut) {
  PathFollower follower;
  follower.stepIndex = StripCommandCount;
  follower.position = Vector3(3.0f, 4.0f, 0.0f);
  EXPECT_FALSE(AdvancePath(follower, 1.0f));
  EXPECT_EQ(follower.position.x, 3.0f);
  EXPECT_EQ(follower.position.y, 4.0f);
  EXPECT_EQ(follower.stepIndex, StripCommandCount);
}

// The script outlasts the strip's 80 s, so its last seconds run with the strip already expired and
// kept going by zoomTextStarted being false. The cap of 6000 frames makes a stuck follower fail
// the length check instead of hanging the test.
TEST_F(Strip, ScriptSpawnsArrowPerStraightAndPlacesEveryKindInOrder) {
  CStrip* strip = Start();
  float lowest = strip->followTarget.y;
  bool headedBackUp = false;
  int frames = 0;
  while (strip->trail.stepIndex < StripCommandCount && frames < 100 * 60) {
    const float y = strip->trail.position.y;
    strip->Update(kSixtieth);
    headedBackUp = headedBackUp || strip->trail.position.y > y;
    ASSERT_LE(strip->followTarget.y, lowest) << frames;
    lowest = strip->followTarget.y;
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, 84.8f, 0.1f) << "the script's length";
  EXPECT_TRUE(headedBackUp) << "so the camera's refusal to follow upward was tried";
  // The strip's Update does not advance its children: the first arrow still has its 8 s below, so
  // the count covers the arrows of the whole run.
  EXPECT_EQ(strip->GetChildren().size(), 45u);
  EXPECT_EQ(strip->placedCount, 39);
  ASSERT_EQ(logoObjects.size(), 39u);
  const int32_t kinds[] = {12, 10, 5, 1, 3, 2, 4, 8, 9, 11, 12, 5, 6};
  auto object = logoObjects.begin();
  for (int32_t kind : kinds) EXPECT_EQ((object++)->kind, kind);
  for (const LogoObject& placed : logoObjects) EXPECT_EQ(placed.position.z, 0.0f);

  // The first arrow of the run draws its shape from its own generator.
  const std::vector<CLittleArrow*> arrows = Arrows(*strip);
  EXPECT_FLOAT_EQ(arrows[0]->widthScale, 1.3652247f);
  EXPECT_FLOAT_EQ(arrows[0]->phase, 1.0821699f);
  EXPECT_EQ(arrows[0]->remainingTime, 8.0f);
}

TEST_F(Strip, ArrowSpawnsBesideTheHeadFromTheStripsOwnDraws) {
  CStrip* strip = Start();
  // The first straight run ends in frame 61, before that frame's ribs.
  for (int frame = 0; frame < 60; ++frame) strip->Update(kSixtieth);
  ASSERT_TRUE(strip->GetChildren().empty());
  // A copy of the generator from just before the spawning frame, to replay its draws. Each call
  // advances the state, so the order has to match: side first, then z, y and x.
  CRandom draws = StripRandom;
  strip->Update(kSixtieth);
  ASSERT_EQ(strip->GetChildren().size(), 1u);
  const float side = draws.Next() % 2 == 1 ? -1.0f : 1.0f;
  const float z = draws.RandomRange(2.0f) - 1.0f;
  const float y = draws.RandomRange(-1.0f);
  const float x = (draws.RandomRange(1.5f) + 2.0f) * side;
  draws.Next();
  EXPECT_EQ(StripRandom.state, draws.state) << "side, z, y, x and one unused draw";
  const CLittleArrow* arrow = Arrows(*strip).at(0);
  const float h = strip->trail.heading;
  const Vector3 expected = Add(strip->trail.position, RotateZ(Vector3(x, y, z), h));
  EXPECT_FLOAT_EQ(arrow->basePosition.x, expected.x);
  EXPECT_FLOAT_EQ(arrow->basePosition.y, expected.y);
  EXPECT_FLOAT_EQ(arrow->basePosition.z, expected.z);
  EXPECT_EQ(arrow->heading, h);
  // With the heading at a half turn the rotation only flips the signs of x and y, so the distance
  // in x is the drawn 2 to 3.5 itself.
  const float off = std::fabs(arrow->basePosition.x - strip->trail.position.x);
  EXPECT_GE(off, 2.0f - 1e-4f);
  EXPECT_LE(off, 3.5f + 1e-4f);
}

TEST_F(Strip, PlacementBeyondTheFortiethIsIgnored) {
  CStrip* strip = Start();
  // About to begin straight command 92, inside the placing window.
  strip->scout.stepIndex = 91;
  strip->scout.stepTimer = 0.001f;
  // Parks the trail at the end of the script, so neither ribs nor arrows draw from StripRandom and
  // the state compared below can change only through a placement.
  strip->trail.stepIndex = StripCommandCount;
  strip->placedCount = CStrip::kMaxPlacements;
  const uint32_t state = StripRandom.state;
  strip->Update(kSixtieth);
  EXPECT_EQ(strip->scout.stepIndex, 92);
  EXPECT_EQ(strip->placedCount, CStrip::kMaxPlacements);
  EXPECT_TRUE(logoObjects.empty());
  EXPECT_EQ(StripRandom.state, state) << "no draws either";

  strip->scout.stepTimer = 0.001f;
  strip->placedCount = CStrip::kMaxPlacements - 1;
  CRandom draws = StripRandom;
  strip->Update(kSixtieth);
  ASSERT_EQ(logoObjects.size(), 1u);
  EXPECT_EQ(strip->placedCount, CStrip::kMaxPlacements);
  EXPECT_EQ(logoObjects.front().kind, 5);
  EXPECT_EQ(logoObjects.front().life, 7.0f);
  const float x = draws.RandomRange(2.0f) - 1.0f;
  const Vector3 expected = Add(strip->scout.position, RotateZ(Vector3(x, 5.0f, 0.0f), strip->scout.heading));
  EXPECT_FLOAT_EQ(logoObjects.front().position.x, expected.x);
  EXPECT_FLOAT_EQ(logoObjects.front().position.y, expected.y);
}

// --- Ribs and segments ---

struct RibCase {
  const char* name;
  float dt;
  int32_t ribs;
};

void PrintTo(const RibCase& c, std::ostream* out) { *out << c.dt << " s -> " << c.ribs; }

class StripRibs : public Strip, public ::testing::WithParamInterface<RibCase> {};

// Ribs laid in one frame all sit at the head's position after its move, so 0.1 s puts six on the
// same spot. A rib is a pair of vertices, one unit to either side of the head.
TEST_P(StripRibs, OneRibPerWholePeriodAllWhereTheHeadIs) {
  CStrip* strip = Start();
  strip->Update(GetParam().dt);
  EXPECT_EQ(strip->ribCount[0], GetParam().ribs);
  const Vector3 side(std::cos(strip->trail.heading), -std::sin(strip->trail.heading), 0.0f);
  for (int32_t rib = 0; rib < GetParam().ribs; ++rib) {
    const StripVertex& left = strip->segmentVertices[0][static_cast<size_t>(2 * rib)];
    const StripVertex& right = strip->segmentVertices[0][static_cast<size_t>(2 * rib + 1)];
    EXPECT_NEAR(left.position.x, strip->trail.position.x - side.x, 1e-5f);
    EXPECT_NEAR(right.position.y, strip->trail.position.y + side.y, 1e-5f);
    EXPECT_EQ(left.colour & 0x00FFFFFFu, 0x00FFE5FFu) << "the strip's tint";
  }
}

// Three periods add up to 0.0500000026, a little more than 0.05 as a float, so that case gives two
// ribs and not 0.05 * 60 = 3. At whole multiples of the period the count hangs on rounding.
INSTANTIATE_TEST_SUITE_P(Deltas, StripRibs,
                         ::testing::Values(RibCase{"TenMs", 0.01f, 0}, RibCase{"OnePeriod", kRibPeriod, 1},
                                           RibCase{"TwentyFiveMs", 0.025f, 1},
                                           RibCase{"FiftyMs", 0.05f, 2}, RibCase{"Tenth", 0.1f, 6}),
                         CaseName());

TEST_F(Strip, SegmentOfNoneOrOneRibIsNotDrawn) {
  CStrip* strip = Start();
  Device().ClearCalls();
  strip->Render();
  EXPECT_TRUE(Draws().empty());
  strip->Update(kRibPeriod);
  ASSERT_EQ(strip->ribCount[0], 1);
  Device().ClearCalls();
  strip->Render();
  EXPECT_TRUE(Draws().empty());
  strip->Update(kRibPeriod);
  Device().ClearCalls();
  strip->Render();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].primitiveCount, 2u);
}

TEST_F(Strip, DrawsEachSegmentInIndexOrderWithItsLabel) {
  CStrip* strip = Start();
  // ribCount decides what is drawn, not the distance from the head: segment 2 comes first although
  // the head is in 5. Nine ribs make 18 - 2 = 16 triangles, four make 8 - 2 = 6, and a single one
  // would make none.
  strip->headSegment = 5;
  strip->ribCount[2] = 9;
  strip->ribCount[5] = 4;
  strip->ribCount[9] = 1;
  Device().ClearCalls();
  strip->Render();
  // Segments 2 and 5, each with its own label, textured and unculled
  // through the camera; the one of a single rib is left out.
  const std::vector<gfxtest::DrawState> states = gfxtest::DrawStates(Device().Calls());
  ASSERT_EQ(states.size(), 2u);
  CCamera* camera = GetCurrentCamera();
  const size_t segments[] = {2, 5};
  for (size_t i = 0; i < states.size(); ++i) {
    SCOPED_TRACE(i);
    const gfxtest::DrawState& state = states[i];
    EXPECT_EQ(state.effect, "Data\\FlatShaded.fx");
    EXPECT_EQ(state.technique, "RenderFlatShadedTextured");
    EXPECT_EQ(state.pass, 0);
    EXPECT_EQ(state.renderStates, (gfxtest::StateValues{{"ZEnable", "true"},
                                               {"ZWriteEnable", "true"},
                                               {"CullMode", "None"},
                                               {"AlphaBlendEnable", "true"}}));
    EXPECT_EQ(state.vertexDeclaration, gfx::RecordingDevice::LabelOf(GetVertexLayout(PosColTex).get()));
    EXPECT_EQ(state.Floats("g_mView"), gfxtest::FloatsOf(camera->GetView()));
    EXPECT_EQ(state.Floats("g_mModel").size(), 16u);
    EXPECT_EQ(state.Floats("g_mProj").size(), 16u);
    EXPECT_EQ(state.Floats("g_mModelView").size(), 16u);
    EXPECT_EQ(state.Texture("g_txScene"),
              gfx::RecordingDevice::LabelOf(GetTexture(strip->labelId[segments[i]])->texture.get()));
  }
  EXPECT_EQ(states[0].draw.ToString(), "DrawPrimitiveUP(TriangleStrip, 16, 24)");
  EXPECT_EQ(states[1].draw.ToString(), "DrawPrimitiveUP(TriangleStrip, 6, 24)");
  const RecordedDraw first = Draws().at(0);
  ASSERT_EQ(first.floats.size(), 18u * 6u);
  for (size_t v = 0; v < 18; ++v) {
    // A vertex is 24 bytes, six words: x, y, z, colour, u, v. Hence the offsets 4 and 5.
    EXPECT_EQ(first.floats[6 * v + 4], strip->segmentVertices[2][v].u) << v;
    EXPECT_EQ(first.floats[6 * v + 5], strip->segmentVertices[2][v].v) << v;
  }
}

TEST_F(Strip, FirstSegmentKeepsItsLabelAndTheNinthRibOpensTheNextWithNewDraws) {
  CStrip* strip = Start();
  const TextureId firstLabel = strip->labelId[0];
  // Eight ribs leave room for one more in segment 0. The ninth goes into both segments, as the
  // last of one and the first of the next, so that the separately drawn strips join without a gap.
  for (int rib = 0; rib < 8; ++rib) strip->Update(kRibPeriod);
  EXPECT_EQ(strip->headSegment, 0);
  EXPECT_EQ(strip->labelId[0], firstLabel);
  EXPECT_EQ(strip->segmentVertices[0][0].u, 0.0f);

  CRandom draws = StripRandom;
  strip->Update(kRibPeriod);
  EXPECT_EQ(strip->headSegment, 1);
  EXPECT_EQ(strip->ribCount[0], 9);
  EXPECT_EQ(strip->ribCount[1], 1);
  EXPECT_EQ(strip->labelId[0], firstLabel);
  const uint32_t pick = draws.Next();
  // If the low three bits of the first draw are not all zero, 7 times in 8, the label is 158;
  // otherwise a second draw picks one of 141 to 157. The mirroring draw comes last, so a segment
  // takes two or three draws.
  const int32_t label = (pick & 7u) != 0 ? 158 : static_cast<int32_t>(draws.Next() % 17) + 141;
  const bool mirrored = draws.Next() % 2 == 1;
  EXPECT_EQ(StripRandom.state, draws.state);
  EXPECT_EQ(IdNumber(strip->labelId[1]), label);
  for (size_t v = 0; v < 18; ++v) EXPECT_EQ(strip->segmentVertices[1][v].u, (v % 2 == 0) == mirrored ? 1.0f : 0.0f);
  // The new segment starts where the full one ends.
  for (size_t v = 0; v < 2; ++v) {
    EXPECT_EQ(strip->segmentVertices[1][v].position.x, strip->segmentVertices[0][16 + v].position.x);
    EXPECT_EQ(strip->segmentVertices[1][v].position.y, strip->segmentVertices[0][16 + v].position.y);
  }
}

TEST_F(Strip, LabelsOfARunComeMostlyFullAndInBothOrientations) {
  CStrip* strip = Start();
  int full = 0, others = 0, mirrored = 0;
  for (int segment = 0; segment < 200; ++segment) {
    // Eight ribs open a new segment, since its first rib is shared with the one before. So each
    // pass reads a segment not seen since it was last refilled, and 200 passes go round the 64
    // segments about three times.
    for (int rib = 0; rib < 8; ++rib) strip->Update(kRibPeriod);
    const size_t head = static_cast<size_t>(strip->headSegment);
    const int32_t label = IdNumber(strip->labelId[head]);
    ASSERT_GE(label, 141);
    ASSERT_LE(label, 158);
    (label == 158 ? full : others) += 1;
    mirrored += strip->segmentVertices[head][0].u == 1.0f;
  }
  // Seven in eight of 200 would be 175 full labels and 25 others, with about 100 mirrored; the
  // bounds leave room around these.
  EXPECT_GT(full, 150);
  EXPECT_GT(others, 5);
  EXPECT_GT(mirrored, 60);
  EXPECT_LT(mirrored, 140);
}

TEST_F(Strip, EnteringAUsedSegmentEmptiesItAtOnce) {
  CStrip* strip = Start();
  strip->headSegment = 63;
  // One rib short of full, so the next rib closes segment 63 and enters segment 0. The nine old
  // ribs there are dropped together, while segment 1, the next oldest, keeps its own.
  strip->ribCount[63] = 8;
  strip->ribCount[0] = 9;
  strip->ribCount[1] = 9;
  strip->Update(kRibPeriod);
  EXPECT_EQ(strip->headSegment, 0) << "the ring wraps";
  EXPECT_EQ(strip->ribCount[0], 1);
  EXPECT_EQ(strip->ribCount[1], 9);
  EXPECT_EQ(strip->segmentVertices[0][0].position.y, strip->segmentVertices[63][16].position.y);
}

TEST_F(Strip, NewestRibsFadeInOverSixtyFourRibsAcrossTheRingsEnd) {
  CStrip* strip = Start();
  // The head has just wrapped onto segment 0 over segments of the lap
  // before; their alpha is 0x11 until the fade reaches them.
  strip->headSegment = 0;
  strip->ribCount[0] = 1;
  for (size_t s = 1; s < CStrip::kSegmentCount; ++s) {
    strip->ribCount[s] = 9;
    for (StripVertex& vertex : strip->segmentVertices[s]) vertex.colour = 0x11FFE5FFu;
  }
  strip->activity = 1.0f;
  strip->Update(kRibPeriod);
  ASSERT_EQ(strip->ribCount[0], 2);
  // Newest first: two ribs of segment 0, then nine of each older segment.
  auto rib = [&](int32_t j) -> const StripVertex& {
    if (j < 2) return strip->segmentVertices[0][static_cast<size_t>(2 * (1 - j))];
    const size_t segment = static_cast<size_t>(63 - (j - 2) / 9);
    // For j = 63, (63 - 2) / 9 = 6 leads to segment 57 and 8 - 61 % 9 = 1 to its second rib. j =
    // 64 is that segment's rib 0, and j = 65 the last rib of segment 56.
    return strip->segmentVertices[segment][static_cast<size_t>(2 * (8 - (j - 2) % 9) + 1)];
  };
  for (int32_t j = 0; j < 64; ++j) {
    // The ramp is 255 / 64 a rib, truncated: 0 for the newest, 3 for the next, 251 for the 64th. A
    // rib shared by two segments counts once in each.
    EXPECT_EQ(Alpha(rib(j)), static_cast<uint32_t>(static_cast<float>(j) * 3.984375f)) << j;
  }
  EXPECT_EQ(Alpha(rib(63)), 251u);
  EXPECT_EQ(Alpha(rib(64)), 0x11u) << "beyond the 64th the alpha stays";
  EXPECT_EQ(Alpha(strip->segmentVertices[56][17]), 0x11u);
  EXPECT_EQ(strip->segmentVertices[63][0].colour & 0x00FFFFFFu, 0x00FFE5FFu);
}

TEST_F(Strip, FirstRibsFadeWithoutTouchingTheEmptyRestOfTheRing) {
  CStrip* strip = Start();
  // Without activity there is no ramp and even the newest rib is at 255. The zero colours checked
  // afterwards show that the fade stops at the ribs laid so far instead of walking back into
  // unused segments.
  strip->activity = 0.0f;
  strip->Update(kRibPeriod);
  EXPECT_EQ(Alpha(strip->segmentVertices[0][0]), 255u) << "resting, the strip is opaque";
  for (size_t s = 1; s < CStrip::kSegmentCount; ++s) {
    for (const StripVertex& vertex : strip->segmentVertices[s]) ASSERT_EQ(vertex.colour, 0u) << s;
  }
}

// --- The camera ---

TEST_F(Strip, CameraHoversOverTheHeadLooksStraightDownAndSways) {
  CStrip* strip = Start();
  strip->activity = 1.0f;
  strip->swayAngle = 1.0f;
  strip->cameraFollow = Vector3(0.5f, -2.0f, 40.0f);
  strip->Update(kSixtieth);
  // A frame closes 8 / 60 = 0.133 of the gap between 120 and 8, which leaves about 105.07.
  // cameraFollow then closes 0.8 / 60 of its own gap to the target, so its z goes from 40 to about
  // 40.87.
  const float h = 120.0f + (8.0f - 120.0f) * (8.0f * kSixtieth);
  EXPECT_FLOAT_EQ(strip->cameraHeight, h);
  EXPECT_FLOAT_EQ(strip->followTarget.z, h);
  EXPECT_FLOAT_EQ(strip->followTarget.x, strip->trail.position.x);
  EXPECT_FLOAT_EQ(strip->followTarget.y, strip->trail.position.y);
  const Vector3 follow = Add(Vector3(0.5f, -2.0f, 40.0f),
                             Scale(Subtract(strip->followTarget, Vector3(0.5f, -2.0f, 40.0f)), 0.8f * kSixtieth));
  EXPECT_FLOAT_EQ(strip->cameraFollow.z, follow.z);
  EXPECT_FLOAT_EQ(strip->cameraFollow.y, follow.y);
  // The sway is an offset on top of cameraFollow and is not stored in it. It uses the angle from
  // before the frame; swayAngle moves on afterwards.
  const Vector3 eye = Add(strip->cameraFollow, Vector3(2.0f * std::sin(1.0f), std::cos(1.0f), 0.0f));
  CCamera* camera = GetCurrentCamera();
  EXPECT_FLOAT_EQ(camera->GetPosition().x, eye.x);
  EXPECT_FLOAT_EQ(camera->GetPosition().y, eye.y);
  EXPECT_EQ(strip->swayAngle, 1.0f + kSixtieth);
  const Matrix4 view =
      Matrix4::MakeLookAt(eye, Vector3(strip->cameraFollow.x, strip->cameraFollow.y, 0.0f), Vector3::UnitY);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(camera->GetView().Data()[i], view.Data()[i]) << i;
}

struct LongFrameCase {
  const char* name;
  bool ending;
  float dt;
  float height;
};

void PrintTo(const LongFrameCase& c, std::ostream* out) {
  *out << (c.ending ? "ending, " : "running, ") << c.dt << " s -> " << c.height;
}

class StripLongFrame : public Strip, public ::testing::WithParamInterface<LongFrameCase> {};

// The share of the gap closed in a frame is a rate times dt, capped at 1, so 10 s land on the
// target instead of shooting past it. Running, the rate is 8 and the target 8: 0.1 s closes 0.8 of
// the gap, giving 30.4. Ending, the rate is 6 and the target 0.25, giving 48.15. A duration of 0
// makes the first Update the expiring one.
TEST_P(StripLongFrame, CameraHeightEasesWithoutOvershoot) {
  CStrip* strip = Start(GetParam().ending ? 0.0f : 80.0f);
  strip->Update(GetParam().dt);
  ASSERT_EQ(strip->ending, GetParam().ending);
  EXPECT_FLOAT_EQ(strip->cameraHeight, GetParam().height);
  const Vector3& eye = GetCurrentCamera()->GetPosition();
  EXPECT_LE(std::fabs(eye.x - strip->cameraFollow.x), 2.0f);
  EXPECT_LE(std::fabs(eye.y - strip->cameraFollow.y), 1.0f);
  EXPECT_EQ(eye.z, strip->cameraFollow.z);
}

INSTANTIATE_TEST_SUITE_P(
    Deltas, StripLongFrame,
    ::testing::Values(LongFrameCase{"RunningTenth", false, 0.1f, 120.0f + (8.0f - 120.0f) * 0.8f},
                      LongFrameCase{"RunningEighth", false, 0.125f, 8.0f},
                      LongFrameCase{"RunningTen", false, 10.0f, 8.0f},
                      LongFrameCase{"EndingTenth", true, 0.1f, 120.0f + (0.25f - 120.0f) * 0.6f},
                      LongFrameCase{"EndingTen", true, 10.0f, 0.25f}),
    CaseName());

TEST_F(Strip, AfterTheScriptNoRibsNoArrowsButTheCameraGoesOn) {
  CStrip* strip = Start();
  strip->trail.stepIndex = StripCommandCount;
  strip->trail.stepTimer = -1.0f;
  const Vector3 before = strip->cameraFollow;
  for (int frame = 0; frame < 120; ++frame) strip->Update(kSixtieth);
  EXPECT_EQ(TotalRibs(*strip), 0);
  EXPECT_TRUE(strip->GetChildren().empty());
  EXPECT_EQ(strip->trail.position.y, 0.0f);
  EXPECT_NE(strip->cameraFollow.z, before.z);
  EXPECT_NEAR(strip->swayAngle, 2.0f, 1e-4f);
}

// --- The end ---

TEST_F(Strip, ExpiredStripRunsOnUntilTheZoomTextBegins) {
  CStrip* strip = Start(0.5f);
  strip->Update(0.25f);
  strip->Update(0.5f);
  ASSERT_TRUE(strip->ending);
  EXPECT_FALSE(Retired(strip));
  strip->Update(kSixtieth);
  EXPECT_FALSE(Retired(strip));
  zoomTextStarted = true;
  // Held by value, so it still has the position from before the update that retires the strip.
  const Vector3 eye = GetCurrentCamera()->GetPosition();
  strip->Update(kSixtieth);
  EXPECT_TRUE(Retired(strip));
  EXPECT_EQ(GetCurrentCamera()->GetPosition().z, eye.z) << "the camera is left alone in that frame";
}

TEST_F(Strip, ExpiringWithTheZoomTextAlreadyThereRetiresInThatFrame) {
  zoomTextStarted = true;
  CStrip* strip = Start(0.5f);
  // Uses up the duration exactly, which does not expire the strip; the next frame does, and
  // retires it at once because the flag is already set.
  strip->Update(0.5f);
  EXPECT_FALSE(Retired(strip)) << "running: the flag means nothing yet";
  strip->Update(kSixtieth);
  EXPECT_TRUE(strip->ending);
  EXPECT_TRUE(Retired(strip));
}

// Built with new rather than through the scene, so the test deletes it itself. The child reports
// its deletion to log, which therefore has to outlive the strip, and the entry shows that the
// strip owns its children.
TEST_F(Strip, TakesItsRemainingChildrenWithIt) {
  EffectLog log;
  auto* strip = new CStrip();
  strip->AddChild(new RecordingEffect(&log, "arrow"));
  delete strip;
  EXPECT_EQ(log.calls, std::vector<std::string>{"delete arrow"});
}

}  // namespace
