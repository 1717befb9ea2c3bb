#pragma once
#include <string>
#include <vector>

// Checks made before the first frame, so that a run never renders for
// minutes and then finds it cannot keep what it made. Each is false with
// a message naming the path and what is wrong.

// The folder for PNG frames: made, with its parents, when it is not there
// (as mkdir -p would), then proved writable by writing a file into it.
// made gets the folders it made, outermost first.
bool PrepareFramesFolder(const std::string& folder, std::string& error, std::vector<std::string>& made);

// Removes those of the folders made that are still empty, innermost first:
// a run that wrote nothing leaves nothing. A folder that holds anything
// stays, and so does every folder above it.
void RemoveEmptyFolders(const std::vector<std::string>& made);

// The video file's folder exists and takes files, and the name is not a
// folder. The folder is not made: a name in a folder that is not there is
// more likely a typing error than a wish.
bool CheckVideoPath(const std::string& path, std::string& error);

// Less than a megabyte left on the disk that holds this file (or would):
// what a write failing half-way through a run most likely means.
bool DiskFull(const std::string& file);
