#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The "system error code" of this platform is errno.
std::uint32_t LastSystemError();

// The system's text for an error code; empty when the system has none.
std::string SystemErrorText(std::uint32_t code);

}  // namespace platform
