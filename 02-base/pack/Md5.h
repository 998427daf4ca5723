#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// RFC 1321 MD5, computed by the system's libmd.
using CMd5Digest = std::array<std::uint8_t, 16>;

CMd5Digest Md5Digest(std::span<const std::uint8_t> bytes);
CMd5Digest Md5Digest(std::string_view bytes);

// 32 lower-case hexadecimal digits, two per byte in digest order.
std::string Md5Hex(const CMd5Digest& digest);
