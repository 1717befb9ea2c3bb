#pragma once
#include <cstdint>

#include "tests/support/os/data_folder.h"

// The opening scenes' pictures made by the test, put in place of the data
// folder's through KELVANE_DATA, so sizes and colours are known exactly and
// differ from the real ones (anything laid out by a fixed number instead of
// the texture's size shows). Meshes and the soundtrack are replaced by
// unreadable bytes, which loads quickly and leaves them none. Shader
// programs stay those of data/.
namespace scenetest {

// A solid picture, or one of four quadrants (colour top-left, then
// top-right, bottom-left, bottom-right), or, patterned, opaque texels that
// differ from each neighbour (PatternTexel).
struct StandInPicture {
  int32_t id;
  uint32_t width;
  uint32_t height;
  uint32_t colours[4];  // 0xAARRGGBB; all four equal for a solid picture
  bool patterned = false;
};

inline constexpr uint32_t kBarColour = 0xFF3050A0u;
inline constexpr uint32_t kCurveColour = 0xFFE03020u;
inline constexpr uint32_t kStripesColour = 0xFF20A040u;
inline constexpr uint32_t kTopColour = 0xFF2040E0u;
inline constexpr uint32_t kCornerArrowColour = 0xFF000000u;
inline constexpr uint32_t kCardColours[3] = {0xFFC00000u, 0xFF00A000u, 0xFF0000C0u};
inline constexpr uint32_t kEmblemColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
inline constexpr uint32_t kTitleColour = 0xFF8000C0u;
inline constexpr uint32_t kSquareColours[4] = {0xFFE06000u, 0xFF00C0C0u, 0xFF6000E0u, 0xFF406020u};
inline constexpr uint32_t kPanelColours[5] = {0xFF1060C0u, 0xFF10A060u, 0xFFC06010u, 0xFF6010C0u, 0xFFC01060u};
inline constexpr uint32_t kZoomColours[3] = {0xFF4080F0u, 0xFF40F080u, 0xFFF04080u};

// The texel (x, y) of a patterned picture, 0xAARRGGBB.
constexpr uint32_t PatternTexel(uint32_t x, uint32_t y) {
  return 0xFF000000u | ((x * 37u + y * 11u) & 0xFFu) << 16 | ((x * 13u + y * 71u + 90u) & 0xFFu) << 8 |
         ((x * 101u + y * 5u + 30u) & 0xFFu);
}

// Every picture of the asset table not listed here is 4 x 4 opaque grey.
inline constexpr StandInPicture kPictures[] = {
    {124, 256, 64, {kBarColour, kBarColour, kBarColour, kBarColour}},
    {126, 320, 64, {kCurveColour, kCurveColour, kCurveColour, kCurveColour}},
    {127, 64, 64, {kStripesColour, kStripesColour, kStripesColour, kStripesColour}},
    {128, 256, 128, {kTopColour, kTopColour, kTopColour, kTopColour}},
    {205, 64, 128, {kCornerArrowColour, kCornerArrowColour, kCornerArrowColour, kCornerArrowColour}},
    {202, 64, 36, {kCardColours[0], kCardColours[0], kCardColours[0], kCardColours[0]}},
    {203, 64, 36, {kCardColours[1], kCardColours[1], kCardColours[1], kCardColours[1]}},
    {204, 64, 36, {kCardColours[2], kCardColours[2], kCardColours[2], kCardColours[2]}},
    {136, 512, 512, {kEmblemColours[0], kEmblemColours[1], kEmblemColours[2], kEmblemColours[3]}},
    {137, 128, 72, {kTitleColour, kTitleColour, kTitleColour, kTitleColour}},
    {125, 256, 128, {kSquareColours[0], kSquareColours[1], kSquareColours[2], kSquareColours[3]}},
    // The information panels at their real sizes; the first one patterned.
    {206, 512, 128, {}, true},
    {207, 512, 256, {kPanelColours[1], kPanelColours[1], kPanelColours[1], kPanelColours[1]}},
    {208, 512, 256, {kPanelColours[2], kPanelColours[2], kPanelColours[2], kPanelColours[2]}},
    {209, 512, 512, {kPanelColours[3], kPanelColours[3], kPanelColours[3], kPanelColours[3]}},
    {210, 512, 256, {kPanelColours[4], kPanelColours[4], kPanelColours[4], kPanelColours[4]}},
    // The zoom's images, small and each of its own size.
    {211, 64, 64, {kZoomColours[0], kZoomColours[0], kZoomColours[0], kZoomColours[0]}},
    {212, 32, 32, {kZoomColours[1], kZoomColours[1], kZoomColours[1], kZoomColours[1]}},
    {213, 16, 16, {kZoomColours[2], kZoomColours[2], kZoomColours[2], kZoomColours[2]}},
};

const StandInPicture& Picture(int32_t id);

// The stand-ins written into a data folder of their own, for the object's
// life. Make it before anything looks up a resource.
class SceneData {
 public:
  SceneData();

 private:
  DataFolder folder;
};

// Runs the process's preload to the end (at once if it is done already).
void PreloadEverything();

}  // namespace scenetest
