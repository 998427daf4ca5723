#pragma once

#include <string_view>

namespace platform {

// True when the folder at the engine path exists and the program may write in it, or when it does not exist yet
// and its nearest existing parent is a folder the program may create it in.
bool CanCreateFolder(std::string_view enginePath);

}  // namespace platform
