#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/gfx/device.h"

namespace ui {

// Dear ImGui text and plots drawn over the device's back buffer, in the
// device's own GL context. The picture under them is kept: Remove puts it
// back byte for byte, and every GL state the device's cache knows of is as
// it was, so the frames after it are those of a run that never drew it.
class PictureOverlay {
 public:
  // backBuffer: render target 0 as the device's start-up left it.
  PictureOverlay(gfx::Device& device, std::shared_ptr<gfx::Surface> backBuffer);
  ~PictureOverlay();
  PictureOverlay(const PictureOverlay&) = delete;
  PictureOverlay& operator=(const PictureOverlay&) = delete;

  // Keeps the picture, then draws the widgets that content adds (with the
  // calls below), top to bottom in a panel at the top left.
  void Draw(const std::function<void()>& content);
  // The picture as it was before Draw.
  void Remove();

  // Widgets, for content.
  void Text(const std::string& text);
  // Text in a colour that stands out.
  void Warning(const std::string& text);
  // Vertical bars of values in [0, 1] (higher ones are cut off), the
  // marked one in another colour.
  void Bars(std::span<const float> values, size_t marked);
  // A line through the values from index first on, wrapping round, scaled
  // so that top is the plot's top.
  void Graph(std::span<const float> values, size_t first, float top);

 private:
  struct State;
  void BeginPanel();
  std::unique_ptr<State> state;
};

}  // namespace ui
