#pragma once

#include <cstdint>

namespace platform {

// The Unicode character of a Shift-JIS character code (the byte, or lead byte x 256 + trail byte) as code page 932
// maps it; 0 for a code it does not map. The table is built once, on first use, from the system's "CP932"
// converter, so 0x5C stays the backslash and the NEC and IBM extensions are included.
char32_t SjisCodeToUnicode(std::uint16_t code);

}  // namespace platform
