/*
 * Maps save slots to file names and paths, and to panel names and kinds. One slot range covers
 * normal, quick and auto saves in that order, and file numbers restart at 1 in each part.
 */
#include "game/screens/SaveSlots.h"

#include <cstdio>

#include "app/userdata/UserDataFolder.h"

std::string GetSlotFileName(std::int32_t slot) {
  if (!IsSlot(slot)) {
    return {};
  }
  char name[32];
  // Slot 0 becomes VPPlay0001.dat, and the slot equal to kFirstQuickSlot becomes VPQuick0001.dat.
  if (slot < kFirstQuickSlot) {
    std::snprintf(name, sizeof name, "VPPlay%04d.dat", static_cast<int>(slot + 1));
  } else if (slot < kAutoPage * kSlotsPerPage) {
    std::snprintf(name, sizeof name, "VPQuick%04d.dat", static_cast<int>(slot - kFirstQuickSlot + 1));
  } else {
    std::snprintf(name, sizeof name, "VPAuto%04d.dat", static_cast<int>(slot - kAutoPage * kSlotsPerPage + 1));
  }
  return name;
}

CPath GetSlotFilePath(std::int32_t slot) {
  const std::string name = GetSlotFileName(slot);
  // An invalid slot has an empty name and must give an empty path, not the bare data folder.
  return name.empty() ? CPath() : CPath(GetGameDataFolder() + name);
}

std::string GetPanelName(std::int32_t slot) {
  char name[32];
  std::snprintf(name, sizeof name, "Data/Panel%03d", static_cast<int>(slot));
  return name;
}

std::int32_t GetPanelKind(std::int32_t page) {
  if (page == kQuickPage) {
    return 1;
  }
  return page == kAutoPage ? 2 : 0;
}
