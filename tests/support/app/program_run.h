#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The real program, run as a user would run it, for tests of what it says
// and how it exits.
namespace program_run {

struct Outcome {
  int exitCode;        // -1 when a signal ended it
  std::string errors;  // everything it wrote on stderr
};

// build/<preset>/app/kelvane, beside the test programs.
std::filesystem::path KelvaneProgram();

// Runs it through the shell, with `environment`
// (VAR=value ...) added and `arguments` as they stand (quote paths).
Outcome RunKelvane(const std::string& environment, const std::string& arguments);

// A fresh folder under the test's temporary folder, removed with the object.
class TempFolder {
 public:
  explicit TempFolder(const std::string& label);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path; }
  // The names of the files in it, sorted.
  std::vector<std::string> Files() const;

 private:
  std::string path;
};

// The bytes of data/<file> in the source tree.
std::vector<char> ReadDataFile(const std::string& file);
void WriteFile(const std::filesystem::path& path, const std::vector<char>& bytes);

}  // namespace program_run
