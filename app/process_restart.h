#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/display_settings.h"

// The arguments of a fresh run of this one: the program and its arguments,
// with the dialog's choices put first when it was shown (so it is not asked
// again), and given a start, "--start" at it after every option given,
// where it overrides one given before.
std::vector<std::string> ArgumentsOfNextRun(char** argv, const DisplaySettings* dialogChoice,
                                            std::optional<double> start);

// That run in a new process image: every frame is then the one a full run
// gives, as the random generators and every process-wide state start anew.
// No shell is involved. Returns only when the program cannot be run: the
// exit code.
int RunAgain(char** argv, bool dialogShown, std::optional<double> start = std::nullopt);
