#pragma once
#include <string_view>

namespace os {

// One line on stderr in the program's name, for what the user should know
// went wrong (a damaged asset, a folder that cannot be written).
void Report(std::string_view message);
// The same, but a message already given is not given again: an asset that
// several users load is damaged once, not once per user.
void ReportOnce(std::string_view message);
// "cannot load <asset>: <why>", once: the run goes on without that asset.
void ReportAssetFailure(std::string_view asset, std::string_view why);

}  // namespace os
