#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Code page 932 (Shift-JIS as Windows has it) <-> UTF-8, through glibc's "CP932" converter.
// Bytes that cannot be converted become '?' in the lossy forms; the checked forms give nothing instead.
std::string Cp932ToUtf8(std::string_view sjis);
std::string Utf8ToCp932(std::string_view utf8);
std::optional<std::string> Cp932ToUtf8Checked(std::string_view sjis);
std::optional<std::string> Utf8ToCp932Checked(std::string_view utf8);

// Code page 932 <-> UTF-16 (the system's wide file-name form); lossy as above.
std::u16string Cp932ToUtf16(std::string_view sjis);
std::string Utf16ToCp932(std::u16string_view utf16);

}  // namespace platform
