#include "app/command_line.h"

#include <cstring>

namespace {

struct OptionRow {
  const char* name;
  const char* valueName;  // null for a flag
  const char* help;
  // Stores the option; false with the reason when its value is unusable.
  bool (*apply)(CommandLine& options, const char* value, std::string& error);
};

constexpr OptionRow kOptions[] = {
    {"--help", nullptr, "show this help and exit",
     [](CommandLine& options, const char*, std::string&) {
       options.help = true;
       return true;
     }},
};

const OptionRow* FindOption(const char* name) {
  for (const OptionRow& row : kOptions) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error) {
  options = {};
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    const OptionRow* row = FindOption(argument);
    if (!row) {
      error = std::string(argument[0] == '-' ? "unknown option '" : "unexpected argument '") + argument + "'";
      return false;
    }
    const char* value = nullptr;
    if (row->valueName) {
      if (i + 1 >= argc) {
        error = std::string("option '") + row->name + "' needs a value (" + row->valueName + ")";
        return false;
      }
      value = argv[++i];
    }
    if (!row->apply(options, value, error)) return false;
  }
  return true;
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "Usage: kelvane [OPTION]...\n"
               "Kelvane 2008 by Qarn, a real-time presentation. Without options it asks for\n"
               "the display settings and plays; Escape quits, holding Space speeds it up.\n"
               "\n"
               "Options:\n");
  for (const OptionRow& row : kOptions) {
    std::string left = row.name;
    if (row.valueName) left += std::string(" ") + row.valueName;
    std::fprintf(out, "  %-22s %s\n", left.c_str(), row.help);
  }
}
