#pragma once
#include <string>

// A run on a display worked on while it plays (see the keys in the help).
struct LiveOptions {
  bool overlay = false;  // shown from the first frame; F1 toggles it
  bool paused = false;   // held at the first frame of the start
  std::string shotsFolder = ".";  // where F12 writes
};
