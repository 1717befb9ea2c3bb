/*
 * Runs the built program through the shell and hands back its exit code and stderr, and gives
 * tests scratch folders and file bytes to work with. Log files and folders both take their names
 * from one process-wide counter, so runs and folders in one test don't collide.
 */
#include "support/app/program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace program_run {

namespace {

std::string UniqueSuffix() {
  static std::atomic<int> count{0};
  // The pid separates test processes running at once, the counter calls within one: 4242_0, then
  // 4242_1.
  return std::to_string(getpid()) + "_" + std::to_string(count++);
}

}  // namespace

fs::path KelvaneProgram() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "kelvane"; }

Outcome RunKelvane(const std::string& environment, const std::string& arguments) {
  const fs::path program = KelvaneProgram();
  const std::string log = ::testing::TempDir() + "kelvane_run_" + UniqueSuffix() + ".log";
  // The shell expands `environment`, so a value such as "$PATH" still works; stdout is not
  // captured.
  const std::string command = "env " + environment + " '" + program.string() + "' " + arguments + " 2>'" + log + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(log.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TempFolder::TempFolder(const std::string& label) : path(::testing::TempDir() + "kelvane_" + label + "_" + UniqueSuffix()) {
  // A pid can come round again, so a folder left by an earlier process may bear this name.
  fs::remove_all(path);
  fs::create_directories(path);
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

std::vector<std::string> TempFolder::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(path)) {
    // Paths are relative to the folder, as in "sub/a.png"; empty subfolders don't show.
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), path).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<char> ReadDataFile(const std::string& file) {
  const char* root = std::getenv("KV_SOURCE_DIR");
  // A file that can't be opened gives an empty vector, not an error.
  std::ifstream in(std::string(root ? root : ".") + "/data/" + file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace program_run
