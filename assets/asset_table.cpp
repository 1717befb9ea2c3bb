/*
 * Holds the fixed list of preloaded assets and finds the row that belongs to a file on disk. The
 * table is constant data in three groups, and the lookup walks them in the order meshes, shaders,
 * textures. It asks the resource layer for the file name behind each row's id and compares that
 * with the name given, so a row's own name plays no part in the match. The result points into the
 * table, which lives as long as the process.
 */
#include "assets/asset_table.h"

#include <span>
#include <utility>

#include "platform/os/embedded_resources.h"

// The order of the rows counts, not their ids: 158 stands before 150 on purpose of nothing but its
// place in the list. The array lengths are fixed in the header, so a row too many does not
// compile, but a row too few compiles and leaves a last row with id 0 and a null name. Change the
// count there together with the rows here.
const AssetTableRows AssetTable = {
    {
        {139, "Data\\item_kelvane.x"},
        {168, "Data\\chip1.x"},
        {169, "Data\\xwing.x"},
        {171, "Data\\disc35.x"},
        {172, "Data\\keys.x"},
        {173, "Data\\monitor.x"},
        {174, "Data\\ram.x"},
        {176, "Data\\win_logo.x"},
        {177, "Data\\amiga_logo.x"},
        {178, "Data\\atari_logo.x"},
        {179, "Data\\commodore_logo.x"},
        {180, "Data\\sinclair_logo.x"},
        {181, "Data\\spaceinvader.x"},
    },
    {
        {106, "Data\\Scene.fx"},
        {108, "Data\\PP_ColorBloomH.fx"},
        {109, "Data\\PP_ColorBloomV.fx"},
        {110, "Data\\PP_ColorBrightPass.fx"},
        {111, "Data\\PP_ColorCombine4.fx"},
        {112, "Data\\PP_ColorDownFilter4.fx"},
        {113, "Data\\PP_ColorUpFilter4.fx"},
        {114, "Data\\2d.fx"},
        {115, "Data\\pp_colorcombine.fx"},
        {118, "Data\\PP_DofCombine.fx"},
        {119, "Data\\PP_ColorBlurV.fx"},
        {120, "Data\\PP_ColorBlurH.fx"},
        {122, "Data\\Text.fx"},
        {133, "Data\\FlatShaded.fx"},
        {138, "Data\\VoxelCubes.fx"},
        {163, "Data\\SoftShadows.fx"},
        {182, "Data\\PP_ColorRadialBlur.fx"},
        {200, "Data\\PP_MotionBlur.fx"},
    },
    {
        {124, "Data\\loaderbar.png"},
        {211, "Data\\last_screen_01.png"},
        {212, "Data\\last_screen_02.png"},
        {213, "Data\\last_screen_03.png"},
        {202, "Data\\intro_screen1.png"},
        {203, "Data\\intro_screen2.png"},
        {204, "Data\\intro_screen3.png"},
        {125, "Data\\08.png"},
        {126, "Data\\BackCurve.png"},
        {127, "Data\\BackStripes.png"},
        {128, "Data\\BackTop.png"},
        {136, "Data\\uk_2048x2048.png"},
        {137, "Data\\SmallLogo.png"},
        {141, "Data\\left_o_0.png"},
        {142, "Data\\left_o_1.png"},
        {143, "Data\\left_o_2.png"},
        {144, "Data\\left_o_3.png"},
        {145, "Data\\left_o_4.png"},
        {146, "Data\\left_o_5.png"},
        {147, "Data\\left_o_6.png"},
        {148, "Data\\left_o_7.png"},
        {149, "Data\\left_o_8.png"},
        {158, "Data\\Orange8full.png"},
        {150, "Data\\Orange1.png"},
        {151, "Data\\Orange2.png"},
        {152, "Data\\Orange3.png"},
        {153, "Data\\Orange4.png"},
        {154, "Data\\Orange5.png"},
        {155, "Data\\Orange6.png"},
        {156, "Data\\Orange7.png"},
        {157, "Data\\Orange8.png"},
        {206, "Data\\info_text_00.png"},
        {207, "Data\\info_text_01.png"},
        {208, "Data\\info_text_02.png"},
        {209, "Data\\info_text_03.png"},
        {210, "Data\\info_text_04.png"},
        {164, "Data\\item_kelvane_AO.png"},
        {186, "Data\\Xwing_AO.png"},
        {187, "Data\\disc35_AO.png"},
        {188, "Data\\keys_AO.png"},
        {189, "Data\\monitor_AO.png"},
        {190, "Data\\Sinclair_logo_AO.png"},
        {191, "Data\\SpaceInvader_AO.png"},
        {193, "Data\\win_logo_AO.png"},
        {196, "Data\\amiga_logo_AO.png"},
        {195, "Data\\atari_logo_AO.png"},
        {197, "Data\\chip1_AOMap.png"},
        {199, "Data\\commodore_logo_AO.png"},
        {194, "Data\\Ram_AO.png"},
        {205, "Data\\corner_arrow.png"},
    },
};

std::optional<AssetOfFile> FindAssetOfFile(std::string_view file) {
  // Spans give the three arrays, of 13, 18 and 50 rows, one type, so a single loop can walk them
  // without copying rows.
  const std::pair<AssetKind, std::span<const AssetRow>> kinds[] = {
      {AssetKind::Mesh, AssetTable.meshes},
      {AssetKind::Shader, AssetTable.shaders},
      {AssetKind::Texture, AssetTable.textures},
  };
  for (const auto& [kind, rows] : kinds) {
    for (const AssetRow& row : rows) {
      // The name can be null, and comparing a string_view with a null pointer is undefined, so it
      // is tested before the comparison below.
      const char* name = os::ResourceFileName(row.id, "RCDATA");
      // The match is exact, case included, and the first one wins. The row is a reference into
      // AssetTable, so its address stays valid after the return.
      if (name && file == name) return AssetOfFile{kind, &row};
    }
  }
  return std::nullopt;
}
