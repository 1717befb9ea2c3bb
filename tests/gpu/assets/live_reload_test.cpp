// Live reload in the process, on a real device: the frame after a file of
// the data folder changes draws the new version, whatever holds the asset.
#include "assets/live_reload.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/main_loop.h"
#include "assets/assets.h"
#include "core/demo.h"
#include "platform/gfx/effect.h"
#include "render/device_context.h"
#include "render/draw2d.h"
#include "render/mesh.h"
#include "render/scene_targets.h"
#include "render/texture.h"
#include "render/view.h"
#include "tests/support/formats/png_writer.h"
#include "tests/support/os/data_folder.h"
#include "tests/support/render/headless_display.h"

namespace {

constexpr const char* kPicture = "corner_arrow.png";
constexpr TextureId kPictureId = TextureId::CornerArrow;

// The colour is given as 0xRRGGBB and split into three samples a pixel: 0x00FF00 gives 0, 255, 0.
// With one colour throughout, the middle of the drawn quad shows it whatever the picture's size.
std::string Png(uint32_t width, uint32_t height, uint32_t rgb) {
  pngwrite::Image image;
  image.width = width;
  image.height = height;
  image.colourType = pngwrite::Rgb;
  for (uint32_t i = 0; i < width * height; ++i) {
    image.samples.push_back((rgb >> 16) & 0xFF);
    image.samples.push_back((rgb >> 8) & 0xFF);
    image.samples.push_back(rgb & 0xFF);
  }
  const std::vector<uint8_t> bytes = pngwrite::Encode(image);
  return {bytes.begin(), bytes.end()};
}

std::string DataFile(const std::string& file) {
  const std::vector<char> bytes = program_run::ReadDataFile(file);
  return {bytes.begin(), bytes.end()};
}

// The frame loop as a windowed run has it: the changes taken in, then the
// picture drawn through the shared 2D program, filling the view.
class ReloadingDriver : public FrameLoopDriver {
 public:
  explicit ReloadingDriver(LiveReload& reload) : reload(reload) {}
  bool NextEvent(input::Event&) override { return false; }
  // One frame a run. The poll comes first so that this very frame draws what it took in, and
  // endRequested then ends RunFrameLoop.
  void RenderFrame() override {
    reload.Poll();
    DeviceBeginScene();
    // Black is a colour no test gives its picture, so a quad that was not drawn cannot pass for
    // one.
    DeviceClearColor(0xFF000000);
    DrawTexturedQuad(GetTexture(kPictureId), {0, 0}, {VirtualWidth, VirtualHeight}, 0xFFFFFFFF);
    DeviceEndScene();
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(DeviceReadBackBuffer(rgba));
    // The middle pixel as 0xAARRGGBB, at (32, 18) on the fixture's 64 x 36 picture.
    centre = rendertest::Picture{GetDevice()->BackBufferWidth(), GetDevice()->BackBufferHeight(), rgba}.At(
        GetDevice()->BackBufferWidth() / 2, GetDevice()->BackBufferHeight() / 2);
    endRequested = true;
  }
  uint32_t centre = 0;

 private:
  // Owned by the test, which reads its LastReport after this driver is gone.
  LiveReload& reload;
};

// The tests share the assets loaded here, so each has to hand them on unchanged. TearDown restores
// them through a reload, which means that later tests rely on a good file being taken in after a
// broken or removed one.
class LiveReloadTest : public ::testing::Test {
 protected:
  // One display and one preload for the test program: the data folder is
  // there before anything is read.
  static void SetUpTestSuite() {
    data = new DataFolder("live");
    data->Write(kPicture, Png(4, 4, 0x00FF00));
    ASSERT_TRUE(DisplayStartUpHeadless(rendertest::Mode(64, 36)));
    float progress = 0;
    while (!PreloadStep(progress)) {
    }
  }
  static void TearDownTestSuite() {
    // The assets go while the device still exists, and the folder goes last.
    ReleaseAssets();
    ShutdownRenderer();
    DisplayTeardown();
    delete data;
  }
  void TearDown() override {
    // The next test starts from the first picture and the files built in.
    LiveReload settle;
    // The watcher is made before these writes, so they reach it as changes, and Poll puts them
    // into the assets already loaded. The test's own LiveReload, a local of its body, is gone by
    // now.
    data->Write(kPicture, Png(4, 4, 0x00FF00));
    for (const char* file : {"2d.fx", "item_kelvane.x"}) data->Write(file, DataFile(file));
    settle.Poll();
  }

  // Runs the loop for a single frame and returns its middle pixel. The flag is cleared first
  // because the frame before left it set.
  static uint32_t Frame(LiveReload& reload) {
    ReloadingDriver driver(reload);
    endRequested = false;
    RunFrameLoop(driver);
    return driver.centre;
  }

  // A save as editors make it: written through a temporary renamed over
  // the file.
  static void SaveByRename(const std::string& file, const std::string& bytes) {
    // The .tmp name belongs to no asset, so it is the rename that gives the watcher a complete
    // file to load.
    data->Write(file + ".tmp", bytes);
    std::filesystem::rename(data->Path() / (file + ".tmp"), data->Path() / file);
  }

  static DataFolder* data;
};
DataFolder* LiveReloadTest::data = nullptr;

TEST_F(LiveReloadTest, TheNextFrameShowsAChangedPicture) {
  struct Case {
    const char* name;
    bool byRename;
    uint32_t width, height;
    uint32_t rgb;
  };
  const Case cases[] = {
      {"written in place", false, 4, 4, 0xFF0000},
      {"renamed over", true, 4, 4, 0x0000FF},
      {"of a new size", false, 64, 8, 0xFFFF00},
      {"of a new size, renamed over", true, 2, 32, 0xFF00FF},
  };
  LiveReload reload;
  ASSERT_TRUE(reload.Watching());
  // Other code may hold this pointer across a reload, so the new picture has to go into the same
  // record.
  CTexture* record = GetTexture(kPictureId);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(Frame(reload), 0xFF00FF00u) << "the picture loaded";
  // Each case starts from the one before: the width stays 4 twice, then grows to 64 and shrinks to
  // 2.
  for (const Case& c : cases) {
    const std::string png = Png(c.width, c.height, c.rgb);
    if (c.byRename) {
      SaveByRename(kPicture, png);
    } else {
      data->Write(kPicture, png);
    }
    // For red, 0xFF000000 | 0xFF0000 is 0xFFFF0000, an opaque pixel.
    EXPECT_EQ(Frame(reload), 0xFF000000u | c.rgb) << c.name;
    EXPECT_EQ(GetTexture(kPictureId), record) << c.name << ": the record holders keep";
    EXPECT_EQ(record->width, c.width) << c.name;
    EXPECT_EQ(record->height, c.height) << c.name;
    EXPECT_EQ(reload.LastReport().text,
              "reloaded corner_arrow.png (" + std::to_string(c.width) + " x " + std::to_string(c.height) + ")");
    EXPECT_FALSE(reload.LastReport().error) << c.name;
  }
}

TEST_F(LiveReloadTest, ABrokenPictureOrMeshKeepsTheLastGoodOneAndSaysWhy) {
  struct Case {
    const char* file;
    std::string bytes;
    const char* why;
  };
  // Cut in half, it still begins like a PNG, so the missing rest has to be noticed while decoding.
  const std::string png = Png(4, 4, 0x00FF00);
  const Case cases[] = {
      {kPicture, png.substr(0, png.size() / 2), "corner_arrow.png: not a readable PNG"},
      {kPicture, "", "corner_arrow.png: empty file"},
      {"item_kelvane.x", DataFile("item_kelvane.x").substr(0, 200), "item_kelvane.x: malformed or cut-off contents"},
  };
  LiveReload reload;
  const CMesh* mesh = GetMesh(MeshId::ItemKelvane);
  ASSERT_NE(mesh, nullptr);
  // Holding the old mesh keeps it alive. Otherwise a replacement could be given the same address
  // and pass the comparison below.
  const std::shared_ptr<gfx::Mesh> meshLoaded = mesh->mesh;
  for (const Case& c : cases) {
    data->Write(c.file, c.bytes);
    EXPECT_EQ(Frame(reload), 0xFF00FF00u) << c.why;
    EXPECT_EQ(mesh->mesh, meshLoaded) << c.why;
    EXPECT_TRUE(reload.LastReport().error) << c.why;
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // report begins.
    EXPECT_EQ(reload.LastReport().text.rfind(c.why, 0), 0u) << reload.LastReport().text;
    EXPECT_NE(reload.LastReport().text.find("the last good version stays in use"), std::string::npos);
  }
}

TEST_F(LiveReloadTest, AChangedMeshReplacesTheOneInItsRecord) {
  LiveReload reload;
  CMesh* mesh = GetMesh(MeshId::ItemKelvane);
  ASSERT_NE(mesh, nullptr);
  const uint32_t vertices = mesh->mesh->VertexCount();
  // Another asset's contents under this name give a good mesh that differs, and Chip1's own record
  // supplies the numbers to expect.
  SaveByRename("item_kelvane.x", DataFile("chip1.x"));
  // Run for its poll; the pixel it returns says nothing about a mesh.
  Frame(reload);
  EXPECT_EQ(GetMesh(MeshId::ItemKelvane), mesh);
  EXPECT_NE(mesh->mesh->VertexCount(), vertices);
  EXPECT_EQ(mesh->mesh->VertexCount(), GetMesh(MeshId::Chip1)->mesh->VertexCount());
  // The subset count stands in the record beside the mesh, so swapping the mesh alone would leave
  // it stale.
  EXPECT_EQ(mesh->subsetCount, GetMesh(MeshId::Chip1)->subsetCount);
  EXPECT_EQ(reload.LastReport().text, "reloaded item_kelvane.x");
}

// The 2D program is held by the display itself and by the caches, each its
// own; both are rebuilt.
TEST_F(LiveReloadTest, AChangedEffectFileRedrawsAndABrokenOneKeepsTheLastGood) {
  const std::string original = DataFile("2d.fx");
  // Both variants replace this line: one with a constant magenta that the green picture cannot
  // produce, the other with a syntax error.
  const std::string from = "result = texture(texSampler0, uv) * colour;";
  ASSERT_NE(original.find(from), std::string::npos);
  std::string magenta = original;
  magenta.replace(magenta.find(from), from.size(), "result = vec4(1.0, 0.0, 1.0, 1.0);");
  // A pass name of its own shows which version an effect holds.
  const std::string pass = "pass Single_Pass";
  const std::string lastTechnique = "technique PosColTex2DAlpha";
  // The search runs backwards from the last technique, so the pass renamed is that of the
  // technique before it, the PosColTex2D looked up below.
  magenta.replace(magenta.rfind(pass, magenta.find(lastTechnique)), pass.size(), "pass Magenta");
  std::string broken = original;
  broken.replace(broken.find(from), from.size(), "result = texture(texSampler0, uv) *;");

  LiveReload reload;
  // Two separate effects come from the one file. The frame's colour tells which version the
  // drawing uses and the pass name which one the cache holds, so a reload that missed either
  // shows.
  gfx::Effect* cached = GetShader(ShaderId::TwoD);
  ASSERT_NE(cached, nullptr);
  ASSERT_NE(cached, shared2DProgram.get());
  ASSERT_EQ(Frame(reload), 0xFF00FF00u);

  SaveByRename("2d.fx", magenta);
  EXPECT_EQ(Frame(reload), 0xFFFF00FFu);
  EXPECT_EQ(reload.LastReport().text, "reloaded 2d.fx");
  EXPECT_FALSE(reload.LastReport().error);
  // The rebuild happens inside the same object, so a pointer fetched before it still leads to the
  // current version.
  EXPECT_EQ(GetShader(ShaderId::TwoD), cached);
  EXPECT_NE(cached->GetPassByName("PosColTex2D", "Magenta"), nullptr) << "the cached copy is rebuilt too";

  data->Write("2d.fx", broken);
  EXPECT_EQ(Frame(reload), 0xFFFF00FFu) << "the last good version";
  EXPECT_TRUE(reload.LastReport().error);
  EXPECT_EQ(reload.LastReport().text.rfind("Data\\2d.fx:35: technique 'PosColTex2D'", 0), 0u) << reload.LastReport().text;
  EXPECT_NE(cached->GetPassByName("PosColTex2D", "Magenta"), nullptr) << "the cached copy kept too";

  // A good save after a failed one is taken in again, and the Magenta pass goes with the version
  // that had it.
  data->Write("2d.fx", original);
  EXPECT_EQ(Frame(reload), 0xFF00FF00u);
  EXPECT_EQ(cached->GetPassByName("PosColTex2D", "Magenta"), nullptr);
}

TEST_F(LiveReloadTest, FilesThatAreNoAssetAndRemovalsChangeNothing) {
  struct Case {
    const char* name;
    const char* file;
    bool removed;
    const char* report;  // the last report after it
  };
  const Case cases[] = {
      {"a file of no asset", "notes.txt", false, ""},
      {"an editor's swap file", ".corner_arrow.png.swp", false, ""},
      {"a resource of another kind", "soundtrack.mp3", false, ""},
      {"an asset file removed", kPicture, true, "corner_arrow.png removed; the version loaded stays in use"},
  };
  LiveReload reload;
  for (const Case& c : cases) {
    if (c.removed) {
      std::filesystem::remove(data->Path() / c.file);
    } else {
      // Red picture bytes under each name: if one were taken for the picture, the centre would
      // turn from green to red.
      data->Write(c.file, Png(4, 4, 0xFF0000));
    }
    EXPECT_EQ(Frame(reload), 0xFF00FF00u) << c.name;
    EXPECT_EQ(reload.LastReport().text, c.report) << c.name;
    EXPECT_FALSE(reload.LastReport().error) << c.name;
    // The watcher learns of this removal at the next case's poll, whose report must still be the
    // one listed. After the removed case there is nothing left to delete, and remove just returns
    // false.
    std::filesystem::remove(data->Path() / c.file);
  }
}

TEST_F(LiveReloadTest, WithoutADataFolderNothingIsWatched) {
  // Copied, because the pointer from getenv may not survive the changes to the environment.
  const std::string folder = std::getenv("KELVANE_DATA");
  unsetenv("KELVANE_DATA");
  // The variable is absent only during this construction. It comes back at once, as the LiveReload
  // in TearDown needs the folder.
  LiveReload reload;
  setenv("KELVANE_DATA", folder.c_str(), 1);
  EXPECT_FALSE(reload.Watching());
  data->Write(kPicture, Png(4, 4, 0xFF0000));
  // The file on disk is red by now, but the frame still draws the green picture loaded before.
  EXPECT_EQ(Frame(reload), 0xFF00FF00u);
  EXPECT_EQ(reload.LastReport().text, "");
}

}  // namespace
