#include "app/output_paths.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root may write where the permission bits say no, and some file systems
// refuse whatever the bits say: only writing a file shows for certain.
bool CanWriteInto(const std::string& folder, std::string& why) {
  std::string name = folder + "/.kelvane-write-test-XXXXXX";
  std::vector<char> path(name.begin(), name.end());
  path.push_back('\0');
  const int file = mkstemp(path.data());
  if (file < 0) {
    // The folder is there, so "no such file" can only mean a file system
    // that makes no files at all, as /proc's.
    why = errno == ENOENT ? "it is a system folder that takes no new files" : std::strerror(errno);
    return false;
  }
  close(file);
  unlink(path.data());
  return true;
}

}  // namespace

bool PrepareFramesFolder(const std::string& folder, std::string& error, std::vector<std::string>& made) {
  std::error_code failure;
  const fs::file_status status = fs::status(folder, failure);
  if (fs::exists(status) && !fs::is_directory(status)) {
    error = "cannot write frames into " + folder + ": it is a file, not a folder";
    return false;
  }
  // Those not there yet, innermost first, before any is made.
  std::vector<std::string> missing;
  fs::path innermost = fs::path(folder).lexically_normal();
  if (!innermost.has_filename()) innermost = innermost.parent_path();  // "out/"
  for (fs::path path = innermost; !path.empty() && !fs::exists(path, failure); path = path.parent_path()) {
    if (path == path.parent_path()) break;
    missing.push_back(path.string());
  }
  const bool madeAll = fs::exists(status) || fs::create_directories(folder, failure) || !failure;
  // Some may have been made before a failure.
  for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
    std::error_code unknown;
    if (fs::is_directory(*path, unknown)) made.push_back(*path);
  }
  if (!madeAll) {
    error = "cannot make the folder " + folder + ": " + failure.message();
    return false;
  }
  std::string why;
  if (!CanWriteInto(folder, why)) {
    error = "cannot write frames into " + folder + ": " + why;
    return false;
  }
  return true;
}

void RemoveEmptyFolders(const std::vector<std::string>& made) {
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
    std::error_code failure;
    if (!fs::is_empty(*folder, failure) || failure || !fs::remove(*folder, failure)) return;
  }
}

bool CheckVideoPath(const std::string& path, std::string& error) {
  std::error_code failure;
  if (fs::is_directory(path, failure)) {
    error = "cannot write the video " + path + ": it is a folder";
    return false;
  }
  const fs::path parent = fs::path(path).parent_path();
  const std::string folder = parent.empty() ? "." : parent.string();
  const fs::file_status status = fs::status(folder, failure);
  if (!fs::exists(status)) {
    error = "cannot write the video " + path + ": the folder " + folder + " does not exist";
    return false;
  }
  if (!fs::is_directory(status)) {
    error = "cannot write the video " + path + ": " + folder + " is not a folder";
    return false;
  }
  std::string why;
  if (!CanWriteInto(folder, why)) {
    error = "cannot write the video " + path + ": the folder " + folder + " cannot be written (" + why + ")";
    return false;
  }
  return true;
}

bool DiskFull(const std::string& file) {
  const fs::path folder = fs::path(file).parent_path();
  struct statvfs space {};
  if (statvfs(folder.empty() ? "." : folder.c_str(), &space) != 0) return false;
  return static_cast<double>(space.f_bavail) * static_cast<double>(space.f_frsize) < 1024.0 * 1024.0;
}
