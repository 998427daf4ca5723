#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CBinaryStream;
class CPath;

// The player's assignment of game functions to the mouse buttons, the wheel and the keyboard keys, kept in
// "VPKeyMap.dat" in the game-data folder. One process-wide record (GetKeyMap) exists in each program.
struct CKeyMap {
  static constexpr int kSlotCount = 34;
  // Slots 0 to 29 make up the first layout of the file; 30 to 33 (the cursor keys) came later.
  static constexpr int kFirstLayoutSlots = 30;

  // The 34 slots to their defaults.
  void Reset();

  bool operator==(const CKeyMap&) const = default;

  std::array<std::int32_t, kSlotCount> slots = {};
};

// Slots of the mouse.
enum KeySlot : int {
  kSlotLeftClick = 0,
  kSlotMiddleClick = 1,
  kSlotRightClick = 2,
  kSlotWheelAway = 3,
  kSlotWheelToward = 4,
};

// Function codes held by the slots.
enum KeyFunction : int {
  kKeyFunctionUnassigned = 0,  // only for keys without a slot
  kKeyFunctionNone = 1,
  kKeyFunctionAdvance = 2,
  kKeyFunctionCancel = 3,
  kKeyFunctionAuto = 4,
  kKeyFunctionAutoFast = 5,
  kKeyFunctionAutoSlow = 6,
  kKeyFunctionSkip = 7,
  kKeyFunctionMenu = 8,
  kKeyFunctionBackLog = 9,
  kKeyFunctionHideMessage = 10,
  kKeyFunctionSave = 11,
  kKeyFunctionLoad = 12,
  kKeyFunctionConfig = 13,
  kKeyFunctionTitle = 14,
  kKeyFunctionExit = 15,
  kKeyFunctionSceneStart = 16,
  kKeyFunctionPreviousScene = 17,
  kKeyFunctionPreviousChoice = 18,
  kKeyFunctionQuickSave = 19,
  kKeyFunctionQuickLoad = 20,
};

CKeyMap& GetKeyMap();

// Results of ReadKeyMap.
enum : int {
  kKeyMapRead = 0,
  kKeyMapLoadFailed = 1,
  kKeyMapBadMagic = 2,
  kKeyMapBadVersion = 3,
  kKeyMapTruncated = 100,
};

// The body shared by both directions: slots 0 to 29, then 30 to 33 (a read stream that ends after slot 29 holds a
// file of the first layout, whose cursor keys take their defaults).
void SerializeKeyMap(CBinaryStream& stream, CKeyMap& keyMap);

// The bytes of "VPKeyMap.dat" for the record (148 bytes).
std::vector<std::uint8_t> FormatKeyMap(const CKeyMap& keyMap);
// Reads such bytes into the record: a result of the enum above. On a bad magic or version the record is left as it
// was; on a truncated body the slots read before the end keep their new values.
int ParseKeyMap(std::vector<std::uint8_t>& bytes, const CPath& file, CKeyMap& keyMap);

// Reads "VPKeyMap.dat" (disk, then the folder's pack): a result of the enum above.
int ReadKeyMap(const CPath& path, CKeyMap& keyMap);
// 0 written; 1 open, 2 write, 3 close failed, shown in the "Save Error" box; a failure leaves the old file as it was.
int WriteKeyMap(const CPath& path, const CKeyMap& keyMap);

// The function of a keyboard key (Windows virtual-key code) in the process-wide record, or in the given one.
int GetKeyFunction(int virtualKey);
int GetKeyFunction(const CKeyMap& keyMap, int virtualKey);
