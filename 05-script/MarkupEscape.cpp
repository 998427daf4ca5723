/*
 * Escapes text in one pass over its bytes, stepping by whole characters so that only single-byte
 * punctuation gets a prefix.
 */
#include "05-script/MarkupEscape.h"

#include "02-base/text/SjisString.h"

namespace {

// The punctuation of the C locale, whatever the process locale is.
bool IsAsciiPunctuation(unsigned char c) {
  // The four ranges are the printable ASCII bytes other than space, digits and letters.
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

}  // namespace

std::string EscapeMarkupPunctuation(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (IsLeadByte(c)) {
      // A lead byte that ends the text has no trail byte and is copied alone.
      const std::size_t length = pos + 1 < text.size() ? 2 : 1;
      out.append(text, pos, length);
      pos += length;
      continue;
    }
    if (IsAsciiPunctuation(c)) {
      out += '&';
    }
    out += static_cast<char>(c);
    ++pos;
  }
  return out;
}
