/*
 * Maps a zero-based slot number to its file name, full path or panel name, and a page number to a
 * panel kind. The range a slot falls in picks the file family, and numbering restarts at 1 in each
 * family.
 */
#include "15-game/screens/SaveSlots.h"

#include "02-base/text/SjisString.h"
#include "07-app/userdata/UserDataFolder.h"

namespace {

std::string SlotName(const char* format, std::int32_t n) {
  // The formats are the slot families above, each with one integer conversion.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return FormatString(format, static_cast<int>(n));
#pragma GCC diagnostic pop
}

}  // namespace

CPath MakeSlotPath(const char* format, std::int32_t n) { return CPath(GetGameDataFolder() + SlotName(format, n)); }

std::string GetSlotFileName(std::int32_t slot) {
  if (!IsSlot(slot)) {
    return {};
  }
  if (slot < kFirstQuickSlot) {
    return SlotName(kPlaySaveFormat, slot + 1);
  }
  // Slot 135 is the first quick slot: 135 - 135 + 1 = 1 gives VPQuick0001.dat. Slot 150 fails this
  // test and becomes VPAuto0001.dat.
  if (slot < kAutoPage * kSlotsPerPage) {
    return SlotName(kQuickSaveFormat, slot - kFirstQuickSlot + 1);
  }
  return SlotName(kAutoSaveFormat, slot - kAutoPage * kSlotsPerPage + 1);
}

CPath GetSlotFilePath(std::int32_t slot) {
  const std::string name = GetSlotFileName(slot);
  // Without this check a slot out of range would yield the bare data folder as its path.
  return name.empty() ? CPath() : CPath(GetGameDataFolder() + name);
}

std::string GetPanelName(std::int32_t slot) { return FormatString("Data/Panel%03d", static_cast<int>(slot)); }

std::int32_t GetPanelKind(std::int32_t page) {
  if (page == kQuickPage) {
    return 1;
  }
  return page == kAutoPage ? 2 : 0;
}
