/*
 * Halves the space left over: 800 minus 1024 gives -112.
 */
#include "app/display_geometry.h"

WindowPosition CentredWindowPosition(int screenWidth, int screenHeight, float width, float height) {
  return {(screenWidth - static_cast<int>(width)) / 2, (screenHeight - static_cast<int>(height)) / 2};
}
