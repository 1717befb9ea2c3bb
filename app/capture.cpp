#include "app/capture.h"

#include "app/capture_session.h"

int RunCapture(const CaptureOptions& options, const PlayOptions& play) {
  CaptureSession session(options, play);
  if (!session.Open()) return 1;
  return session.Run();
}
