/*
 * Wraps libmd's init, update and final calls into one-shot digests; the text overload hashes the
 * characters' raw bytes, without a terminator.
 */
#include "02-base/pack/Md5.h"

#include <md5.h>

CMd5Digest Md5Digest(std::span<const std::uint8_t> bytes) {
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, bytes.data(), bytes.size());
  CMd5Digest digest;
  MD5Final(digest.data(), &context);
  return digest;
}

CMd5Digest Md5Digest(std::string_view bytes) {
  return Md5Digest(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string Md5Hex(const CMd5Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(digest.size() * 2);
  for (const std::uint8_t byte : digest) {
    // High half first, so 0xA5 becomes "a5".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}
