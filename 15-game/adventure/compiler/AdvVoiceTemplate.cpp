/*
 * Builds a voice file's path by copying a template and filling in its bracketed fields.
 * ExpandVoiceTemplate advances the counters first, then goes from one "[" to the next; a
 * CFieldReader reads each field's parts in order, and its Position tells where plain text resumes.
 * The counters live in the compiler, so the result depends on the order of the expansions.
 */
#include "15-game/adventure/compiler/AdvVoiceTemplate.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"
#include "15-game/adventure/compiler/AdvPaths.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"

namespace {

// Each check reports its own number, so an error tells which rule the template broke.
constexpr int kEmptyTemplateLine = 4010;
constexpr int kCounterLimitLine = 4012;
constexpr int kUnknownFieldLine = 4014;
constexpr int kCloseLine = 4016;
constexpr int kOpenParenLine = 4018;
constexpr int kDigitsLine = 4020;
constexpr int kCloseParenLine = 4022;
constexpr int kWidthLine = 4024;

// Zero-padded numbers wider than this are refused: no voice file name needs them.
constexpr int kMaxWidth = 64;

// Reads the inside of one field from just after "[" to just after its "]".
class CFieldReader {
 public:
  CFieldReader(const std::string& text, std::size_t pos, int fileId) : text_(text), pos_(pos), fileId_(fileId) {}

  std::string_view Word() {
    SkipBlanks();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsWordChar(text_[pos_])) {
      ++pos_;
    }
    // No word characters give an empty view, which the caller refuses as an unknown field, as for
    // "[]".
    return std::string_view(text_).substr(start, pos_ - start);
  }
  void Expect(char c, int line) {
    SkipBlanks();
    // The end of the text counts as a mismatch, so an unclosed "[id" fails here.
    if (pos_ >= text_.size() || text_[pos_] != c) {
      RaiseSintaxError(fileId_, line);
    }
    ++pos_;
  }
  // The decimal width of [char(N)] and [total(N)]; long digit runs are refused, never wrapped.
  int Width() {
    SkipBlanks();
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) {
      RaiseSintaxError(fileId_, kDigitsLine);
    }
    int width = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      width = width * 10 + (text_[pos_] - '0');
      // Checked after each digit: width is at most 64 before the next one, so it reaches 649 at
      // most and cannot overflow.
      if (width > kMaxWidth) {
        RaiseSintaxError(fileId_, kWidthLine);
      }
      ++pos_;
    }
    return width;
  }
  std::size_t Position() const { return pos_; }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsWordChar(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
      ++pos_;
    }
  }

  const std::string& text_;
  std::size_t pos_;
  int fileId_;
};

std::string Padded(std::int32_t value, int width) {
  char buffer[kMaxWidth + 16];
  // The width is a minimum and counts the sign: at width 3, 7 gives "007", -5 gives "-05" and 1234
  // stays whole.
  std::snprintf(buffer, sizeof buffer, "%0*d", width, static_cast<int>(value));
  return buffer;
}

}  // namespace

CPath ExpandVoiceTemplate(CAdvCompiler& compiler, const std::string& pattern, const std::string& character,
                          int fileId) {
  if (pattern.empty()) {
    RaiseSintaxError(fileId, kEmptyTemplateLine);
  }
  auto counter = compiler.VoiceCounters().find(character);
  if (counter == compiler.VoiceCounters().end()) {
    counter = compiler.VoiceCounters().emplace(character, 0).first;
  }
  // The counters stop at their limit rather than wrap (the directives may set them anywhere).
  if (counter->second == INT32_MAX || compiler.VoiceTotal() == INT32_MAX) {
    RaiseSintaxError(fileId, kCounterLimitLine);
  }
  // Counted once before the scan, so a field used twice shows the same number; a new character
  // starts at 1.
  const std::int32_t charCount = ++counter->second;
  const std::int32_t totalCount = ++compiler.VoiceTotal();

  std::string result;
  std::size_t pos = 0;
  for (int open = FindChar('[', pattern); open >= 0; open = FindCharFrom(static_cast<int>(pos), '[', pattern)) {
    result.append(pattern, pos, static_cast<std::size_t>(open) - pos);
    CFieldReader field(pattern, static_cast<std::size_t>(open) + 1, fileId);
    const std::string_view word = field.Word();
    if (word == "id" || word == "scene") {
      field.Expect(']', kCloseLine);
      result += word == "id" ? character : compiler.GetVoiceScene();
    } else if (word == "char" || word == "total") {
      field.Expect('(', kOpenParenLine);
      const int width = field.Width();
      field.Expect(')', kCloseParenLine);
      field.Expect(']', kCloseLine);
      result += Padded(word == "char" ? charCount : totalCount, width);
    } else {
      RaiseSintaxError(fileId, kUnknownFieldLine);
    }
    pos = field.Position();
  }
  // With id "ai" and count 7, "v_[id]_[char(3)]" becomes "v_ai_007"; a template without fields is
  // copied whole here.
  result.append(pattern, pos, std::string::npos);
  return MakeResourcePath(compiler.GetBasePathVoice(), result);
}
