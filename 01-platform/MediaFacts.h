#pragma once

#include <string>

namespace platform {

// What the media layer (SDL) tells about itself for the start-up check and the diagnosis report.

// "SDL 2.26.5 (x11)": the library's version and the video driver in use; empty when video cannot start.
std::string QueryMediaVersionText();

}  // namespace platform
