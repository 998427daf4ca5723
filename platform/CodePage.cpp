/*
 * Converts text between CP932 and UTF-8 through two process-wide iconv descriptors, one for each
 * direction, opened on first use. The plain functions put '?' where a sequence cannot be
 * converted, while the Checked ones give up and return nothing. If iconv has no such converter,
 * both modes get nothing, which the plain functions turn into an empty string.
 */
#include "platform/CodePage.h"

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
    // Only a starting size: 3 input bytes get 28 bytes of room, and the E2BIG branch below doubles
    // it when it runs out.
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
        // Resizing may move the buffer, so dst is rebuilt from the number of bytes already
        // written; src and srcLeft stay as iconv left them, and the conversion goes on from there.
        const size_t used = out.size() - dstLeft;
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = out.size() - used;
        continue;
      }
      // EILSEQ or EINVAL: an unconvertible or truncated sequence.
      if (!lossy) {
        return std::nullopt;
      }
      if (dstLeft == 0) {
        const size_t used = out.size();
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = out.size() - used;
      }
      *dst++ = '?';
      --dstLeft;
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

Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}

Converter& ToCp932() {
  static Converter c("CP932", "UTF-8");
  return c;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view sjis) { return ToUtf8().Convert(sjis, true).value_or(std::string()); }

std::string Utf8ToCp932(std::string_view utf8) { return ToCp932().Convert(utf8, true).value_or(std::string()); }

std::optional<std::string> Cp932ToUtf8Checked(std::string_view sjis) { return ToUtf8().Convert(sjis, false); }

std::optional<std::string> Utf8ToCp932Checked(std::string_view utf8) { return ToCp932().Convert(utf8, false); }

}  // namespace platform
