/*
 * Translates Shift-JIS codes to Unicode by a table lookup. The first call to SjisCodeToUnicode
 * runs every single byte and every lead and trail pair through the code page converter, and
 * SingleCodePoint decodes each result. Later calls only read the finished table, so they need no
 * lock of their own.
 */
#include "01-platform/SjisUnicode.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "01-platform/CodePage.h"

namespace platform {

namespace {

// The one code point of a UTF-8 text of exactly one character, else 0.
char32_t SingleCodePoint(const std::string& utf8) {
  if (utf8.empty()) {
    return 0;
  }
  const auto b = [&utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char lead = b(0);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    length = 1;
    value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  }
  // Rejects a byte that cannot start a character, and text that is shorter or longer than the one
  // character its lead byte announces.
  if (length == 0 || utf8.size() != length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    // Each further byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
    value = value << 6 | (b(i) & 0x3F);
  }
  return value;
}

bool IsLead(unsigned byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

using Table = std::array<char32_t, 0x10000>;

std::unique_ptr<Table> BuildTable() {
  auto table = std::make_unique<Table>();
  table->fill(0);
  const auto map = [&table](std::uint16_t code, const std::string& sjis) {
    const std::optional<std::string> utf8 = Cp932ToUtf8Checked(sjis);
    (*table)[code] = utf8.has_value() ? SingleCodePoint(*utf8) : 0;
  };
  for (unsigned byte = 0; byte < 0x100; ++byte) {
    // A lead byte on its own is no character, so its one-byte entry keeps the 0 from the fill.
    if (!IsLead(byte)) {
      map(static_cast<std::uint16_t>(byte), std::string(1, static_cast<char>(byte)));
      continue;
    }
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) {
        continue;
      }
      map(static_cast<std::uint16_t>(byte << 8 | trail),
          std::string{static_cast<char>(byte), static_cast<char>(trail)});
    }
  }
  return table;
}

}  // namespace

char32_t SjisCodeToUnicode(std::uint16_t code) {
  static std::once_flag once;
  static std::unique_ptr<Table> table;
  // Threads arriving during the build wait for it to finish.
  std::call_once(once, [] { table = BuildTable(); });
  // The table has an entry for each 16-bit value, so no range check is needed.
  return (*table)[code];
}

}  // namespace platform
