/*
 * Maps mouse buttons, the wheel and keys to function codes and stores the assignment as a small
 * binary file. A key is first turned into a slot index, and that slot holds its function code;
 * most of the numeric pad bypasses the slots. SerializeKeyMap runs the slots through a stream in
 * either direction, while FormatKeyMap and ParseKeyMap write or check the magic and version in
 * front. Slot numbers are also positions in the file, so the default table, SlotOfKey and the
 * stored order have to agree.
 */
#include "07-app/config/KeyMap.h"

#include <cstring>

#include "01-platform/WindowMessages.h"
#include "02-base/errors/CException.h"
#include "02-base/fs/CFile.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "07-app/config/ConfigFile.h"

namespace {

constexpr std::array<std::int32_t, CKeyMap::kSlotCount> kDefaultSlots = {
    2,  1,  10, 9,  2,                            // left, middle, right click, wheel away, wheel toward
    2,  2,  4,  7,  9,  1,  8,  13, 10,           // Enter, Space, Ctrl, Shift, PageUp, PageDown, Home, End, Insert
    10, 3,  8,  8,                                // Delete, BackSpace, ESC, Application
    12, 11, 20, 19, 16, 17, 18, 14, 15, 1, 1, 1,  // F1 to F12
    9,  2,  1,  1,                                // up, down, left, right
};

// The slot of a key, or -1.
int SlotOfKey(int virtualKey) {
  // Relies on the F-key codes being consecutive: F5 gives 18 + 4 = 22, whose default function is
  // 16.
  if (virtualKey >= platform::VK_F1 && virtualKey <= platform::VK_F12) {
    return 18 + (virtualKey - platform::VK_F1);
  }
  switch (virtualKey) {
    case platform::VK_BACK:
      return 15;
    case platform::VK_RETURN:
      return 5;
    case platform::VK_SHIFT:
      return 8;
    case platform::VK_CONTROL:
      return 7;
    case platform::VK_ESCAPE:
      return 16;
    case platform::VK_SPACE:
      return 6;
    case platform::VK_PRIOR:
      return 9;
    case platform::VK_NEXT:
      return 10;
    case platform::VK_END:
      return 12;
    case platform::VK_HOME:
      return 11;
    case platform::VK_LEFT:
      return 32;
    case platform::VK_UP:
      return 30;
    case platform::VK_RIGHT:
      return 33;
    case platform::VK_DOWN:
      return 31;
    case platform::VK_INSERT:
      return 13;
    case platform::VK_DELETE:
      return 14;
    case platform::VK_APPS:
      return 17;
    default:
      return -1;
  }
}

}  // namespace

void CKeyMap::Reset() { slots = kDefaultSlots; }

CKeyMap& GetKeyMap() {
  // Built on the first call. The lambda applies the defaults because a plain CKeyMap holds zeros,
  // the code reserved for keys without a slot.
  static CKeyMap keyMap = [] {
    CKeyMap defaults;
    defaults.Reset();
    return defaults;
  }();
  return keyMap;
}

int GetKeyFunction(const CKeyMap& keyMap, int virtualKey) {
  // The numeric pad (but 7) always cancels, whatever the assignment.
  if ((virtualKey >= platform::VK_NUMPAD0 && virtualKey <= platform::VK_NUMPAD6) ||
      virtualKey == platform::VK_NUMPAD8 || virtualKey == platform::VK_NUMPAD9) {
    return kKeyFunctionCancel;
  }
  // Numeric pad 7 has no slot either, so it ends up unassigned.
  const int slot = SlotOfKey(virtualKey);
  return slot < 0 ? kKeyFunctionUnassigned : keyMap.slots[static_cast<std::size_t>(slot)];
}

int GetKeyFunction(int virtualKey) { return GetKeyFunction(GetKeyMap(), virtualKey); }

namespace {

constexpr char kMagic[8] = {'K', 'Z', 'D', '0', '1', 'K', 'E', 'Y'};
// Compared for equality on reading, so changing it makes existing files fail with
// kKeyMapBadVersion.
constexpr std::int32_t kVersion = 100;

}  // namespace

void SerializeKeyMap(CBinaryStream& stream, CKeyMap& keyMap) {
  for (int slot = 0; slot < CKeyMap::kFirstLayoutSlots; ++slot) {
    stream.Transfer(keyMap.slots[static_cast<std::size_t>(slot)]);
  }
  // A first-layout file is 8 + 4 + 30 * 4 = 132 bytes, so the read position stands exactly at its
  // end here. If bytes remain, all four cursor slots are expected: a file of 140 bytes supplies
  // two and then counts as truncated.
  if (!stream.IsWriting() && stream.GetReadPosition() >= stream.GetData().size()) {
    // A file of the first layout: the cursor keys keep their defaults.
    for (int slot = CKeyMap::kFirstLayoutSlots; slot < CKeyMap::kSlotCount; ++slot) {
      keyMap.slots[static_cast<std::size_t>(slot)] = kDefaultSlots[static_cast<std::size_t>(slot)];
    }
    return;
  }
  for (int slot = CKeyMap::kFirstLayoutSlots; slot < CKeyMap::kSlotCount; ++slot) {
    stream.Transfer(keyMap.slots[static_cast<std::size_t>(slot)]);
  }
}

std::vector<std::uint8_t> FormatKeyMap(const CKeyMap& keyMap) {
  CBinaryStream stream(true);
  char magic[sizeof(kMagic)];
  std::memcpy(magic, kMagic, sizeof(kMagic));
  stream.TransferBytes(magic, sizeof(magic));
  std::int32_t version = kVersion;
  stream.Transfer(version);
  // SerializeKeyMap takes a writable record because the same code also reads, so the const one is
  // copied first.
  CKeyMap copy = keyMap;
  SerializeKeyMap(stream, copy);
  return stream.GetData();
}

int ParseKeyMap(std::vector<std::uint8_t>& bytes, const CPath& file, CKeyMap& keyMap) {
  CBinaryStream stream(false, &bytes);
  stream.SetFile(&file);
  try {
    char magic[sizeof(kMagic)];
    stream.TransferBytes(magic, sizeof(magic));
    if (std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) {
      return kKeyMapBadMagic;
    }
    std::int32_t version = 0;
    stream.Transfer(version);
    if (version != kVersion) {
      return kKeyMapBadVersion;
    }
    SerializeKeyMap(stream, keyMap);
  } catch (const CException_IO&) {
    // Also reached when the bytes end inside the magic or the version, before any slot has
    // changed.
    return kKeyMapTruncated;
  }
  return kKeyMapRead;
}

int ReadKeyMap(const CPath& path, CKeyMap& keyMap) {
  std::vector<std::uint8_t> bytes;
  if (LoadFile(path, bytes, true, kLargestSettingsFile) != 0) {
    // Every nonzero loader code becomes this one result, and the record is not touched: a caller
    // that wants defaults after a failure has to reset it.
    return kKeyMapLoadFailed;
  }
  return ParseKeyMap(bytes, path, keyMap);
}

int WriteKeyMap(const CPath& path, const CKeyMap& keyMap) {
  const std::vector<std::uint8_t> bytes = FormatKeyMap(keyMap);
  return SaveFile(path, bytes.data(), bytes.size());
}
