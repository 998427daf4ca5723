/*
 * Translates USB HID key usages and virtual-key codes into Windows key data by scanning one
 * constant table from the top. KeyFromHidUsage finds an entry by usage and, with Num Lock off,
 * swaps a keypad key's virtual-key code through a second small table. KeyFromVirtualKey searches
 * the same entries by virtual-key code, so the order of the table decides its answer where a code
 * occurs more than once. Both tables are constant, so the lookups share no changing state.
 */
#include "01-platform/KeyTable.h"

#include "01-platform/WindowMessages.h"

namespace platform {

namespace {

struct Entry {
  int usage;
  KeyInfo key;
};

// The extended flag separates keys that share a scan code: main Enter and keypad Enter both have
// 0x1C, and only the keypad one is extended.
constexpr KeyInfo K(int vk, int scan, bool extended = false) { return KeyInfo{vk, scan, extended}; }

// Each usage occurs once, so order does not affect the lookup by usage, but it does affect the one
// by virtual-key code: VK_RETURN stands at usage 40 and again at 88, and the main Enter key is
// found because it comes first. A key that should win must stay above its duplicates, as left
// Control at 224 does above right Control at 228.
constexpr Entry kKeys[] = {
    {4, K('A', 0x1E)},
    {5, K('B', 0x30)},
    {6, K('C', 0x2E)},
    {7, K('D', 0x20)},
    {8, K('E', 0x12)},
    {9, K('F', 0x21)},
    {10, K('G', 0x22)},
    {11, K('H', 0x23)},
    {12, K('I', 0x17)},
    {13, K('J', 0x24)},
    {14, K('K', 0x25)},
    {15, K('L', 0x26)},
    {16, K('M', 0x32)},
    {17, K('N', 0x31)},
    {18, K('O', 0x18)},
    {19, K('P', 0x19)},
    {20, K('Q', 0x10)},
    {21, K('R', 0x13)},
    {22, K('S', 0x1F)},
    {23, K('T', 0x14)},
    {24, K('U', 0x16)},
    {25, K('V', 0x2F)},
    {26, K('W', 0x11)},
    {27, K('X', 0x2D)},
    {28, K('Y', 0x15)},
    {29, K('Z', 0x2C)},
    {30, K('1', 0x02)},
    {31, K('2', 0x03)},
    {32, K('3', 0x04)},
    {33, K('4', 0x05)},
    {34, K('5', 0x06)},
    {35, K('6', 0x07)},
    {36, K('7', 0x08)},
    {37, K('8', 0x09)},
    {38, K('9', 0x0A)},
    {39, K('0', 0x0B)},
    {40, K(VK_RETURN, 0x1C)},
    {41, K(VK_ESCAPE, 0x01)},
    {42, K(VK_BACK, 0x0E)},
    {43, K(VK_TAB, 0x0F)},
    {44, K(VK_SPACE, 0x39)},
    {45, K(VK_OEM_MINUS, 0x0C)},
    {46, K(VK_OEM_PLUS, 0x0D)},
    {47, K(VK_OEM_4, 0x1A)},
    {48, K(VK_OEM_6, 0x1B)},
    {49, K(VK_OEM_5, 0x2B)},
    {50, K(VK_OEM_5, 0x2B)},
    {51, K(VK_OEM_1, 0x27)},
    {52, K(VK_OEM_7, 0x28)},
    {53, K(VK_OEM_3, 0x29)},
    {54, K(VK_OEM_COMMA, 0x33)},
    {55, K(VK_OEM_PERIOD, 0x34)},
    {56, K(VK_OEM_2, 0x35)},
    {57, K(VK_CAPITAL, 0x3A)},
    {58, K(VK_F1, 0x3B)},
    {59, K(VK_F2, 0x3C)},
    {60, K(VK_F3, 0x3D)},
    {61, K(VK_F4, 0x3E)},
    {62, K(VK_F5, 0x3F)},
    {63, K(VK_F6, 0x40)},
    {64, K(VK_F7, 0x41)},
    {65, K(VK_F8, 0x42)},
    {66, K(VK_F9, 0x43)},
    {67, K(VK_F10, 0x44)},
    {68, K(VK_F11, 0x57)},
    {69, K(VK_F12, 0x58)},
    {70, K(VK_SNAPSHOT, 0x37, true)},
    {71, K(VK_SCROLL, 0x46)},
    {72, K(VK_PAUSE, 0x45)},
    {73, K(VK_INSERT, 0x52, true)},
    {74, K(VK_HOME, 0x47, true)},
    {75, K(VK_PRIOR, 0x49, true)},
    {76, K(VK_DELETE, 0x53, true)},
    {77, K(VK_END, 0x4F, true)},
    {78, K(VK_NEXT, 0x51, true)},
    {79, K(VK_RIGHT, 0x4D, true)},
    {80, K(VK_LEFT, 0x4B, true)},
    {81, K(VK_DOWN, 0x50, true)},
    {82, K(VK_UP, 0x48, true)},
    {83, K(VK_NUMLOCK, 0x45, true)},
    {84, K(VK_DIVIDE, 0x35, true)},
    {85, K(VK_MULTIPLY, 0x37)},
    {86, K(VK_SUBTRACT, 0x4A)},
    {87, K(VK_ADD, 0x4E)},
    {88, K(VK_RETURN, 0x1C, true)},
    {89, K(VK_NUMPAD1, 0x4F)},
    {90, K(VK_NUMPAD2, 0x50)},
    {91, K(VK_NUMPAD3, 0x51)},
    {92, K(VK_NUMPAD4, 0x4B)},
    {93, K(VK_NUMPAD5, 0x4C)},
    {94, K(VK_NUMPAD6, 0x4D)},
    {95, K(VK_NUMPAD7, 0x47)},
    {96, K(VK_NUMPAD8, 0x48)},
    {97, K(VK_NUMPAD9, 0x49)},
    {98, K(VK_NUMPAD0, 0x52)},
    {99, K(VK_DECIMAL, 0x53)},
    {100, K(VK_OEM_102, 0x56)},
    {101, K(VK_APPS, 0x5D, true)},
    {104, K(VK_F13, 0x64)},
    {105, K(VK_F13 + 1, 0x65)},
    {106, K(VK_F13 + 2, 0x66)},
    {107, K(VK_F13 + 3, 0x67)},
    {108, K(VK_F13 + 4, 0x68)},
    {109, K(VK_F13 + 5, 0x69)},
    {110, K(VK_F13 + 6, 0x6A)},
    {111, K(VK_F13 + 7, 0x6B)},
    {112, K(VK_F13 + 8, 0x6C)},
    {113, K(VK_F13 + 9, 0x6D)},
    {114, K(VK_F13 + 10, 0x6E)},
    {115, K(VK_F24, 0x76)},
    {116, K(VK_EXECUTE, 0)},
    {117, K(VK_HELP, 0)},
    {118, K(VK_APPS, 0x5D, true)},
    {119, K(VK_SELECT, 0)},
    {127, K(VK_VOLUME_MUTE, 0x20, true)},
    {128, K(VK_VOLUME_UP, 0x30, true)},
    {129, K(VK_VOLUME_DOWN, 0x2E, true)},
    {133, K(VK_SEPARATOR, 0x7E)},
    // Japanese keyboard: ro, katakana/hiragana, yen, henkan, muhenkan.
    {135, K(VK_OEM_102, 0x73)},
    {136, K(VK_OEM_COPY, 0x70)},
    {137, K(VK_OEM_5, 0x7D)},
    {138, K(VK_CONVERT, 0x79)},
    {139, K(VK_NONCONVERT, 0x7B)},
    // Language keys: hangul (kana), hanja, katakana, hiragana, zenkaku/hankaku.
    {144, K(VK_HANGUL, 0x72, true)},
    {145, K(VK_HANJA, 0x71, true)},
    {146, K(VK_OEM_FINISH, 0x78)},
    {147, K(VK_OEM_COPY, 0x77)},
    {148, K(VK_OEM_AUTO, 0x76)},
    {224, K(VK_CONTROL, 0x1D)},
    {225, K(VK_SHIFT, 0x2A)},
    {226, K(VK_MENU, 0x38)},
    {227, K(VK_LWIN, 0x5B, true)},
    {228, K(VK_CONTROL, 0x1D, true)},
    {229, K(VK_SHIFT, 0x36)},
    {230, K(VK_MENU, 0x38, true)},
    {231, K(VK_RWIN, 0x5C, true)},
    {258, K(VK_MEDIA_NEXT_TRACK, 0x19, true)},
    {259, K(VK_MEDIA_PREV_TRACK, 0x10, true)},
    {260, K(VK_MEDIA_STOP, 0x24, true)},
    {261, K(VK_MEDIA_PLAY_PAUSE, 0x22, true)},
    {262, K(VK_VOLUME_MUTE, 0x20, true)},
    {263, K(VK_LAUNCH_MEDIA_SELECT, 0x6D, true)},
    {265, K(VK_LAUNCH_MAIL, 0x6C, true)},
    {266, K(VK_LAUNCH_APP2, 0x21, true)},
    {267, K(VK_LAUNCH_APP1, 0x6B, true)},
    {268, K(VK_BROWSER_SEARCH, 0x65, true)},
    {269, K(VK_BROWSER_HOME, 0x32, true)},
    {270, K(VK_BROWSER_BACK, 0x6A, true)},
    {271, K(VK_BROWSER_FORWARD, 0x69, true)},
    {272, K(VK_BROWSER_STOP, 0x68, true)},
    {273, K(VK_BROWSER_REFRESH, 0x67, true)},
    {274, K(VK_BROWSER_FAVORITES, 0x66, true)},
    {282, K(VK_SLEEP, 0x5F, true)},
};

// Keypad keys while Num Lock is off: the cursor-block keys, reported as not extended.
constexpr struct {
  // Must equal the code kKeys gives for the key, since the swap matches on it; the eleven pairs
  // cover usages 89 to 99 completely.
  int numpad;
  int cursorKey;
} kKeypadWithoutNumLock[] = {
    {VK_NUMPAD0, VK_INSERT}, {VK_NUMPAD1, VK_END},   {VK_NUMPAD2, VK_DOWN},   {VK_NUMPAD3, VK_NEXT},
    {VK_NUMPAD4, VK_LEFT},   {VK_NUMPAD5, VK_CLEAR}, {VK_NUMPAD6, VK_RIGHT},  {VK_NUMPAD7, VK_HOME},
    {VK_NUMPAD8, VK_UP},     {VK_NUMPAD9, VK_PRIOR}, {VK_DECIMAL, VK_DELETE},
};

}  // namespace

std::optional<KeyInfo> KeyFromHidUsage(int usage, bool numLock) {
  for (const Entry& e : kKeys) {
    if (e.usage != usage) {
      continue;
    }
    KeyInfo key = e.key;
    // Usages 89 to 99 are keypad 1 to 9, 0 and the decimal key; other keypad keys, such as Enter
    // at 88, keep their code whatever the Num Lock state.
    if (!numLock && usage >= 89 && usage <= 99) {
      for (const auto& k : kKeypadWithoutNumLock) {
        if (k.numpad == key.virtualKey) {
          // Scan code and flag stay as they are: usage 89 without Num Lock gives VK_END, 0x4F, not
          // extended, while the End key at usage 77 gives VK_END, 0x4F, extended.
          key.virtualKey = k.cursorKey;
        }
      }
    }
    return key;
  }
  // Reached for gaps in the table, such as usage 102.
  return std::nullopt;
}

KeyInfo KeyFromVirtualKey(int virtualKey) {
  for (const Entry& e : kKeys) {
    // The Num Lock swap plays no part here: VK_END finds the extended key at usage 77, and
    // VK_CLEAR, which only the swap table holds, finds no entry.
    if (e.key.virtualKey == virtualKey) {
      return e.key;
    }
  }
  // The unlisted code is passed back unchanged. Scan code 0 alone does not prove a miss, as
  // VK_HELP is listed with 0 too.
  return KeyInfo{virtualKey, 0, false};
}

}  // namespace platform
