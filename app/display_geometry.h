#pragma once

// Top-left corner that centres a window of the mode's size on the screen,
// in signed integers: negative when the mode is larger than the screen.
struct WindowPosition {
  int x;
  int y;
};
WindowPosition CentredWindowPosition(int screenWidth, int screenHeight, float width, float height);
