/*
 * Converts text between code page 932, UTF-8 and UTF-16. Two shared iconv converters, one per
 * direction, do the code page work; the lossy and checked functions differ only in the flag they
 * pass. UTF-16 is handled by hand-written loops and always travels through UTF-8 on its way to or
 * from the code page.
 */
#include "01-platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace platform {

namespace {

// iconv descriptors keep shift state, so each conversion resets its descriptor; a mutex keeps threads apart.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) {
      iconv_close(cd_);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::optional<std::string> Convert(std::string_view in, bool lossy) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      return std::nullopt;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    // Only a first guess, since the E2BIG branch doubles the buffer whenever it fills; the 16
    // spare bytes keep it from being tiny for short input.
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
      const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      if (r != static_cast<size_t>(-1)) {
        continue;
      }
      if (errno == E2BIG) {
        const size_t used = out.size() - dstLeft;
        out.resize(out.size() * 2);
        // The resize may move the storage, so dst is rebuilt from the count of bytes already
        // written. iconv has advanced src past what it converted, so the loop carries on from
        // there.
        dst = out.data() + used;
        dstLeft = out.size() - used;
        continue;
      }
      // EILSEQ or EINVAL: an unconvertible or truncated sequence.
      if (!lossy) {
        return std::nullopt;
      }
      // The '?' is written directly and not by iconv, so room for it has to be ensured here.
      if (dstLeft == 0) {
        const size_t used = out.size();
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = out.size() - used;
      }
      *dst++ = '?';
      --dstLeft;
      // Skips one byte, not one character. A three-byte UTF-8 character missing from the code page
      // therefore gives three '?', as its two continuation bytes fail in turn.
      ++src;
      --srcLeft;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(out.size() - dstLeft);
    return out;
  }

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

// iconv_open takes the target encoding first. The static is built once on first use and then
// shared by all threads, which the converter's mutex serialises.
Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}

Converter& ToCp932() {
  static Converter c("CP932", "UTF-8");
  return c;
}

}  // namespace

// A lossy conversion yields nothing only when iconv has no such converter; callers then get an
// empty string.
std::string Cp932ToUtf8(std::string_view sjis) { return ToUtf8().Convert(sjis, true).value_or(std::string()); }

std::string Utf8ToCp932(std::string_view utf8) { return ToCp932().Convert(utf8, true).value_or(std::string()); }

std::optional<std::string> Cp932ToUtf8Checked(std::string_view sjis) { return ToUtf8().Convert(sjis, false); }

std::optional<std::string> Utf8ToCp932Checked(std::string_view utf8) { return ToCp932().Convert(utf8, false); }

namespace {

// UTF-8 as produced by the converters above (always well formed) to UTF-16.
std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length; 0 marks a continuation byte standing where a lead
    // byte belongs.
    const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > utf8.size()) {
      out += u'?';
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For E3 81 82 the length is 3 and the mask 0x0F,
    // so code goes 0x3, 0xC1, 0x3042.
    char32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += length;
    if (code >= 0x10000) {
      // Splits the 20 bits left into two surrogates: 0x1F600 becomes 0xF600, which gives 0xD83D
      // and 0xDE00.
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

// UTF-16 to UTF-8; an unpaired surrogate becomes '?'.
std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // Three bytes per unit is the worst case, because a four-byte sequence comes from two units.
  out.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = '?';
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::u16string Cp932ToUtf16(std::string_view sjis) { return Utf8ToUtf16(Cp932ToUtf8(sjis)); }

std::string Utf16ToCp932(std::u16string_view utf16) {
  // The whole string is tried first, so the slower character-by-character pass runs only when that
  // fails.
  if (std::optional<std::string> whole = Utf8ToCp932Checked(Utf16ToUtf8(utf16))) {
    return *whole;
  }
  // Some character is missing from the code page: each such character becomes one '?'.
  std::string out;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    // Both halves of a pair must be converted together; taken singly, each would become its own
    // '?'.
    const bool pair = utf16[i] >= 0xD800 && utf16[i] <= 0xDBFF && i + 1 < utf16.size();
    const std::size_t length = pair ? 2 : 1;
    out += Utf8ToCp932Checked(Utf16ToUtf8(utf16.substr(i, length))).value_or("?");
    i += length - 1;
  }
  return out;
}

}  // namespace platform
