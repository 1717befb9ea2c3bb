/*
 * Rewrites a driver's compile log so that its messages point into the effect file, and reports
 * failures one line at a time.
 */
#include "platform/gfx/effect_errors.h"

#include <regex>

#include "platform/os/report.h"

namespace gfx {

std::string EffectFileMessages(std::string_view effectName, std::string_view where, std::string_view driverLog) {
  // Mesa "0:12(5): error: ...", NVIDIA "0(12) : error C0000: ...", AMD and
  // others "ERROR: 0:12: ...".
  static const std::regex placed(R"(^\s*(?:ERROR:\s*)?(\d+)[:(](\d+)\)?(?:\(\d+\))?\s*:\s*(.*)$)");
  const std::string name(effectName);
  std::string out;
  size_t start = 0;
  while (start < driverLog.size()) {
    size_t end = driverLog.find('\n', start);
    if (end == std::string_view::npos) end = driverLog.size();
    const std::string line(driverLog.substr(start, end - start));
    start = end + 1;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::smatch m;
    if (!out.empty()) out += '\n';
    if (std::regex_match(line, m, placed)) {
      // Only source 0 counts lines of the effect file, so for another source the number is left
      // out.
      const bool inFile = m[1] == "0";
      out += name + (inFile ? ":" + m[2].str() : "") + ": " + std::string(where) +
             (inFile ? "" : " (in the code added around the file)") + ": " + m[3].str();
    } else {
      out += name + ": " + std::string(where) + ": " + line;
    }
  }
  // An empty or blank log still yields a message.
  if (out.empty()) out = name + ": " + std::string(where) + ": failed without a message";
  return out;
}

void ReportEffectFailure(std::string_view message) {
  size_t start = 0;
  while (start <= message.size()) {
    size_t end = message.find('\n', start);
    if (end == std::string_view::npos) end = message.size();
    // Passed on singly, so a repeated line is dropped even when the lines around it are new.
    if (end > start) os::ReportOnce(message.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace gfx
