#pragma once

#include <cstdint>
#include <span>

namespace platform::gtk {

// Puts a 24-bit device-independent bitmap (40-byte header, bottom-up rows padded to 4 bytes) on the desktop
// clipboard as an image. False for a bitmap of another form or a clipboard that does not take it.
bool PutGtkClipboardDib(std::span<const std::uint8_t> dib);

}  // namespace platform::gtk
