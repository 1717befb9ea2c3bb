#pragma once

// Raised once the zoom text exists and never lowered: an expired strip
// retires itself when it sees it.
extern bool zoomTextStarted;
