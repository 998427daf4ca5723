/*
 * Hands a bitmap to the desktop back end when a desktop is available, and otherwise keeps it in
 * one process-wide vector that can be read back and cleared.
 */
#include "01-platform/Clipboard.h"

#include "01-platform/DesktopBackEnd.h"
#include "01-platform/DesktopUi.h"

namespace platform {

namespace {

std::vector<std::uint8_t>& HeadlessClipboard() {
  static std::vector<std::uint8_t> dib;
  return dib;
}

}  // namespace

bool PutClipboardDib(std::span<const std::uint8_t> dib) {
  if (IsDesktopUiAvailable()) {
    return GetDesktopBackEnd()->putClipboardDib(dib);
  }
  // The copy replaces the previous bitmap, so only the latest one is kept.
  HeadlessClipboard().assign(dib.begin(), dib.end());
  return true;
}

const std::vector<std::uint8_t>& GetHeadlessClipboardDib() { return HeadlessClipboard(); }

void ClearHeadlessClipboard() { HeadlessClipboard().clear(); }

}  // namespace platform
