/*
 * Writes messages to stderr, one line each, and remembers those given through ReportOnce for the
 * rest of the run.
 */
#include "platform/os/report.h"

#include <cstdio>
#include <set>
#include <string>

namespace os {

void Report(std::string_view message) {
  std::fprintf(stderr, "kelvane: %.*s\n", static_cast<int>(message.size()), message.data());
}

void ReportOnce(std::string_view message) {
  // The transparent std::less<> lets find compare a string_view without building a string.
  static std::set<std::string, std::less<>> given;
  if (given.find(message) != given.end()) return;
  given.emplace(message);
  Report(message);
}

void ReportAssetFailure(std::string_view asset, std::string_view why) {
  ReportOnce("cannot load " + std::string(asset) + ": " + std::string(why));
}

}  // namespace os
