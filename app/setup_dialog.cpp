#include "app/setup_dialog.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/display_settings.h"
#include "app/setup_dialog_model.h"
#include "data/resource_ids.h"
#include "platform/formats/bmp.h"
#include "platform/gfx/gl_device.h"
#include "platform/os/embedded_resources.h"
#include "platform/os/report.h"
#include "platform/ui/dialog_window.h"

namespace {

// The layout is in dialog units of an 8-point font: a quarter of its average
// character width across (6 pixels) and an eighth of its line height down
// (13 pixels), on a screen of ordinary density.
constexpr float kPixelsPerUnitX = 1.5f;
constexpr float kPixelsPerUnitY = 1.625f;
constexpr float kFontPixels = 13.0f;
constexpr float kWidthUnits = 238.0f;
constexpr float kHeightUnits = 220.0f;

struct Layout {
  float scale = 1.0f;

  // Whole pixels, so lines and the picture stay sharp.
  ui::Rect At(float x, float y, float width, float height) const {
    return {Across(x), Down(y), Across(width), Down(height)};
  }
  float Across(float units) const { return std::round(units * kPixelsPerUnitX * scale); }
  float Down(float units) const { return std::round(units * kPixelsPerUnitY * scale); }
  int Width() const { return static_cast<int>(Across(kWidthUnits)); }
  int Height() const { return static_cast<int>(Down(kHeightUnits)); }
};

// A drop-down box's rectangle reaches down over its open list; the closed box
// is one line tall at its top.
float ListHeight(const ui::Rect& box, float scale) { return box.height - kFontPixels * 1.5f * scale; }

struct Picture {
  int handle = -1;
  float width = 0.0f;
  float height = 0.0f;
};

// The picture at the top, at its own size; none when it is missing or
// damaged.
Picture LoadPicture(ui::DialogWindow& window) {
  Picture picture;
  const os::ResourceBytes bytes = os::FindResource(IdNumber(ResourceId::DialogPicture), "BITMAP");
  if (!bytes.data) return picture;
  const auto image = formats::DecodeBmp(bytes.data, bytes.size);
  if (!image) return picture;
  picture.handle = window.AddPicture(*image);
  picture.width = static_cast<float>(image->width);
  picture.height = static_cast<float>(image->height);
  return picture;
}

}  // namespace

DialogResult RunSetupDialog(uint32_t preselectedSamples) {
  const std::vector<std::string> aspectEntries(SetupDialogModel::kAspectEntries.begin(),
                                               SetupDialogModel::kAspectEntries.end());
  const Layout layout{ui::DialogScale()};

  ui::DialogWindow window;
  std::string error;
  if (!window.Open(kWindowTitle, layout.Width(), layout.Height(), kFontPixels * layout.scale, error)) {
    os::Report("cannot show the setup dialog: " + error);
    return DialogResult::Failed;
  }
  // The window's context answers what the driver offers.
  SetupDialogModel model(GetAdapterTable(), gfx::OfferedSampleCounts());
  model.PreselectSamples(preselectedSamples);
  const Picture picture = LoadPicture(window);

  const ui::Rect device = layout.At(54, 126, 168, 108);
  const ui::Rect resolution = layout.At(54, 144, 60, 168);
  const ui::Rect aspect = layout.At(54, 162, 48, 168);
  const ui::Rect antialias = layout.At(54, 180, 60, 168);
  bool run = false;
  for (bool done = false; !done;) {
    window.BeginFrame();
    // Closing the window is "Exit".
    done = window.CloseRequested();
    // In tab order.
    if (window.Button("Run", layout.At(108, 198, 50, 14), ui::ButtonRole::Default) && !done) {
      run = done = model.Run(GetDisplaySettings());
    }
    if (window.Button("Exit", layout.At(168, 198, 50, 14), ui::ButtonRole::Cancel)) done = true;
    window.ComboBox("##device", model.DeviceEntries(), model.deviceSelection, device,
                    ListHeight(device, layout.scale));
    window.Label("Device:", layout.At(18, 126, 30, 12));
    window.Label("Resolution:", layout.At(12, 144, 42, 12));
    window.ComboBox("##resolution", model.ResolutionEntries(), model.resolutionSelection, resolution,
                    ListHeight(resolution, layout.scale));
    window.CheckBox("Fullscreen", model.fullscreen, layout.At(150, 144, 54, 12));
    window.CheckBox("Vsync", model.vsync, layout.At(150, 162, 48, 12));
    if (picture.handle >= 0) {
      window.Picture(picture.handle, {layout.Across(12), layout.Down(6), std::round(picture.width * layout.scale),
                                      std::round(picture.height * layout.scale)});
    }
    window.Label("Aspect Ratio:", layout.At(6, 162, 42, 12));
    window.ComboBox("##aspect", aspectEntries, model.aspectSelection, aspect, ListHeight(aspect, layout.scale));
    window.Label("Anti-aliasing:", layout.At(6, 180, 46, 12));
    window.ComboBox("##antialias", model.AntialiasEntries(), model.antialiasSelection, antialias,
                    ListHeight(antialias, layout.scale));
    if (!model.Problem().empty()) window.Warning(model.Problem().c_str(), layout.At(6, 195, 98, 20));
    window.EndFrame();
  }
  return run ? DialogResult::Run : DialogResult::Exit;
}
