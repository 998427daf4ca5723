#include "01-platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::uint32_t LastSystemError() { return static_cast<std::uint32_t>(errno); }

std::string SystemErrorText(std::uint32_t code) {
  if (code == 0 || code > 0x7FFFFFFFu) {
    return {};
  }
  char buffer[512] = {};
  // GNU strerror_r may return a static text instead of filling the buffer.
  const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
  if (text == nullptr) {
    return {};
  }
  std::string result(text);
  if (result.rfind("Unknown error", 0) == 0) {
    return {};
  }
  return result;
}

}  // namespace platform
