#include "effects/strip.h"

constinit bool zoomTextStarted = false;
