#include "app/capture.h"

#include "app/capture_session.h"

int RunCapture(const CaptureOptions& options, const PlayOptions& play) {
  CaptureSession session(options, play);
  if (const int refused = session.Open()) return refused;
  return session.Run();
}
