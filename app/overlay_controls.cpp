/*
 * Turns one key press into at most one request. The typed second is offered the key first, then
 * the step, and only then the keys that ignore auto-repeat.
 */
#include "app/overlay_controls.h"

#include "app/keyboard.h"

LiveRequest LiveKeys::Press(int virtualKey, bool repeat, bool overlayShown) {
  LiveRequest request;
  if (overlayShown && !repeat && entry.Key(virtualKey)) return request;
  const bool period = virtualKey == vk::OemPeriod || virtualKey == vk::Decimal;
  if (period) {
    request.step = true;
    return request;
  }
  if (repeat) return request;
  switch (virtualKey) {
    case 'P':
      request.togglePause = true;
      break;
    case vk::F1:
      request.toggleOverlay = true;
      break;
    case vk::F12:
      request.screenshot = true;
      break;
    case vk::Home:
      request.restartAt = 0.0;
      break;
    // With nothing typed, Take gives none and nothing restarts.
    case vk::Return:
      request.restartAt = entry.Take();
      break;
    default:
      break;
  }
  return request;
}
