#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device.h"

namespace shadertest {

// The source tree's data folder (KV_SOURCE_DIR/data), so the tests read the
// effect files as they are edited, without a rebuild.
std::string DataFolder();
// The text of data/<name>; empty (and a test failure) when it cannot be read.
std::string ReadDataFile(std::string_view name);
// Every file in the data folder with that extension (".fx"), sorted by name.
std::vector<std::string> DataFileNames(std::string_view extension);
// data/<name> compiled on the device under its own name; none (and a test
// failure) when it cannot be read or does not compile.
std::shared_ptr<gfx::Effect> LoadDataEffect(gfx::Device& device, std::string_view name);

}  // namespace shadertest
