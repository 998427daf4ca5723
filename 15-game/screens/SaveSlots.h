#pragma once

#include <cstdint>
#include <string>

#include "02-base/path/CPath.h"

// The save slots of the save/load screen: 11 pages of 15. Pages 0-8 hold the player's own saves, page 9 the quick
// saves and page 10 the automatic ones; the screen only loads those two pages and copies from them.
inline constexpr std::int32_t kSlotCount = 165;
inline constexpr std::int32_t kSlotsPerPage = 15;
inline constexpr std::int32_t kPageCount = 11;
inline constexpr std::int32_t kQuickPage = 9;
inline constexpr std::int32_t kAutoPage = 10;
// Slots below this are the player's own.
inline constexpr std::int32_t kFirstQuickSlot = kQuickPage * kSlotsPerPage;

// The slot files' names by family, numbered from 1; the quick saves rotate through all the slots of their page.
inline constexpr const char* kPlaySaveFormat = "VPPlay%04d.dat";
inline constexpr const char* kQuickSaveFormat = "VPQuick%04d.dat";
inline constexpr const char* kAutoSaveFormat = "VPAuto%04d.dat";
inline constexpr std::int32_t kQuickSlotCount = kSlotsPerPage;

inline bool IsSlot(std::int32_t slot) { return slot >= 0 && slot < kSlotCount; }
// A slot the screen may write, delete or move or copy onto.
inline bool IsOwnSlot(std::int32_t slot) { return slot >= 0 && slot < kFirstQuickSlot; }

// The user-data folder followed by one of the formats above filled with n.
CPath MakeSlotPath(const char* format, std::int32_t n);

// "VPPlay0001.dat" to "VPPlay0135.dat", "VPQuick0001.dat" to "VPQuick0015.dat", "VPAuto0001.dat" to
// "VPAuto0015.dat"; empty outside 0..164.
std::string GetSlotFileName(std::int32_t slot);
// The file in the user's game-data folder; empty outside 0..164.
CPath GetSlotFilePath(std::int32_t slot);
// "Data/Panel007" for slot 7.
std::string GetPanelName(std::int32_t slot);
// 0 on pages 0-8, 1 on the quick-save page, 2 on the auto-save page.
std::int32_t GetPanelKind(std::int32_t page);
