#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// Puts a device-independent bitmap on the clipboard: a 40-byte BITMAPINFOHEADER followed by the pixel rows. False
// when the clipboard does not take it. The headless backend keeps the last bitmap in memory instead.
bool PutClipboardDib(std::span<const std::uint8_t> dib);

// The bitmap last put on the headless clipboard (empty when none). Tests only.
const std::vector<std::uint8_t>& GetHeadlessClipboardDib();
void ClearHeadlessClipboard();

}  // namespace platform
