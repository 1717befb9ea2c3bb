#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/base/image_data.h"

namespace ui {

// Pixels of the dialog's client area, origin top-left.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

enum class ButtonRole {
  Normal,
  Default,  // pressed by Enter unless another button has the focus
  Cancel,   // pressed by Escape
};

// How many pixels the dialog should use per pixel of its layout: 1 on
// ordinary screens, more on dense ones.
float DialogScale();

// A small modal dialog box in a window of its own, with its own OpenGL
// context, drawn by Dear ImGui. The caller submits the controls every frame,
// in tab order, between BeginFrame and EndFrame. Tab and Shift+Tab move the
// focus along that order, Space presses or toggles the focused control or
// opens its list, Enter and Escape press the default and cancel buttons.
class DialogWindow {
 public:
  DialogWindow();
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // Opens the window centred on the screen with a text height of fontPixels.
  // False, with the reason in error, when there is no display or no context.
  bool Open(const char* caption, int width, int height, float fontPixels, std::string& error);

  // Waits up to a frame for input, then starts a frame.
  void BeginFrame();
  // Draws the frame and shows it.
  void EndFrame();
  // The window manager was asked to close the window.
  bool CloseRequested() const;

  // True when pressed (by the mouse or a key) during this frame.
  bool Button(const char* label, const Rect& rect, ButtonRole role);
  // A drop-down list whose open list is at most listHeight tall; selection
  // -1 shows an empty box. True when the user picked an entry.
  bool ComboBox(const char* id, const std::vector<std::string>& entries, int& selection, const Rect& rect,
                float listHeight);
  // True when the user toggled it.
  bool CheckBox(const char* label, bool& ticked, const Rect& rect);
  // Left-aligned, vertically centred in the rectangle.
  void Label(const char* text, const Rect& rect);
  // Wrapped inside the rectangle's width, in a colour that stands out.
  void Warning(const char* text, const Rect& rect);
  // Uploads a picture for Picture(); -1 when it cannot be.
  int AddPicture(const gfx::ImageData& image);
  // Draws an uploaded picture stretched over the rectangle.
  void Picture(int picture, const Rect& rect);

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace ui
