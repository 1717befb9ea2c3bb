#pragma once
#include <memory>
#include <string>

// A private folder beside a file being made, for the parts it is made
// from: on the disk the user chose for it, not in a small /tmp. It goes,
// with whatever is in it, when the object goes.
class WorkFolder {
 public:
  // None, said why in error, when the folder cannot be made.
  static std::unique_ptr<WorkFolder> Beside(const std::string& file, std::string& error);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // The path of a file of that name in it.
  std::string File(const std::string& name) const { return path + "/" + name; }
  const std::string& Path() const { return path; }

 private:
  explicit WorkFolder(std::string path) : path(std::move(path)) {}
  std::string path;
};
