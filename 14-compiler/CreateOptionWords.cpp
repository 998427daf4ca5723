/*
 * Turns the words and values of Create options into the codes and flags that text nodes are laid
 * out with. Each word reader passes its word, a small table and an error line to one linear
 * lookup, which gives back the code of the exact match or raises a Sintax Error. The text readers
 * choose their error lines by command, so the same bad word can be reported at different lines.
 * Nothing is kept between calls, but two readers need the writing direction, so ParseTextDirection
 * has to run before them.
 */
#include "14-compiler/CreateOptionWords.h"

#include <initializer_list>
#include <string_view>

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptValue.h"
#include "14-compiler/CompilerErrors.h"

namespace {

int Lookup(std::string_view word, std::initializer_list<CCreateWord> table, int line) {
  return LookupCreateWord(word, table, line);
}

// The error lines of one copy of the text readers.
struct TextLines {
  int rubyTiming;
  int lineH, lineV, charH, charV;
  int horizontalH, horizontalV, verticalH, verticalV;
};

// The tables are static, so callers may hold the returned reference for as long as they like.
const TextLines& LinesOf(TextCommandLines lines) {
  // The numbers are positional and follow the field order of TextLines: here 131 is rubyTiming,
  // 178 lineH and 339 verticalV. Reordering the fields would shift the reported lines without a
  // compile error.
  static constexpr TextLines kText{131, 178, 186, 193, 200, 313, 321, 331, 339};
  // The static text has no ruby timing: its copy keeps the dynamic text's line.
  static constexpr TextLines kDynamic{139, 224, 232, 239, 246, 361, 369, 379, 387};
  static constexpr TextLines kStatic{139, 270, 278, 285, 292, 409, 417, 427, 435};
  switch (lines) {
    case TextCommandLines::kDynamicText:
      return kDynamic;
    case TextCommandLines::kStaticText:
      return kStatic;
    case TextCommandLines::kTextAndBalloon:
      break;
  }
  return kText;
}

// Error lines of the readers that report the same line for every command. Width and height have
// two each: one for a string other than "Auto", one for a value of the wrong kind.
constexpr int kLogBracketLine = 153;
constexpr int kDirectionLine = 444;
constexpr int kWidthStringLine = 461;
constexpr int kCreateOptionWordsWidthKindLine = 465;
constexpr int kHeightStringLine = 479;
constexpr int kCreateOptionWordsHeightKindLine = 483;
constexpr int kRenderModeLine = 496;
constexpr int kEdgePartsLine = 515;

// An int, or "Auto" for 0; false for an int (a fixed size).
bool ReadAreaSide(const CScriptValue& value, std::int32_t& out, int stringLine, int kindLine) {
  // The int is not range-checked. A literal 0 stores the same size as "Auto" but still returns
  // true, so it counts as fixed.
  if (value.GetKind() == kKindInt) {
    out = value.GetInt();
    return true;
  }
  if (value.GetKind() != kKindString) {
    RaiseSintaxError(kCreateFileId, kindLine);
  }
  if (value.GetString() != "Auto") {
    RaiseSintaxError(kCreateFileId, stringLine);
  }
  out = 0;
  return false;
}

// The result is a view into the caller's text. An item of blanks alone becomes empty, which no
// keyword table here accepts.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

std::int32_t LookupCreateWord(std::string_view word, std::initializer_list<CCreateWord> table, int line) {
  return LookupCreateWord(word, table, kCreateFileId, line);
}

std::int32_t LookupCreateWord(std::string_view word, std::initializer_list<CCreateWord> table, int fileId, int line) {
  for (const CCreateWord& entry : table) {
    if (entry.word == word) {
      return entry.code;
    }
  }
  // No value is returned on this path, so the function relies on RaiseSintaxError not coming back.
  RaiseSintaxError(fileId, line);
}

std::int32_t ParseRubyTiming(const std::string& word, TextCommandLines lines) {
  return Lookup(word, {{"Sync", 1}, {"After", 2}}, LinesOf(lines).rubyTiming);
}

std::int32_t ParseLogBracket(const std::string& word) {
  return Lookup(
      word,
      {{"None", 1}, {"Space", 2}, {"Key", 3}, {"DKey", 4}, {"Paren", 5}, {"Square", 6}, {"Quote", 7}, {"DQuote", 8}},
      kLogBracketLine);
}

bool ParseTextDirection(const std::string& word) {
  // Scripts must use this exact spelling. The default of CTextNodeArgs::direction_ is the same
  // word, so the two have to change together.
  return Lookup(word, {{"Horizonal", 1}, {"Vertical", 0}}, kDirectionLine) != 0;
}

CTextAlignments ParseTextAlignments(const std::string& lineH, const std::string& lineV, const std::string& charH,
                                    const std::string& charV, TextCommandLines lines) {
  const TextLines& at = LinesOf(lines);
  CTextAlignments out;
  // Line codes start with "Default", so "Left" is 2 here but 1 among the character codes below.
  out.lineH = Lookup(lineH, {{"Default", 1}, {"Left", 2}, {"Center", 3}, {"Right", 4}, {"JustFit", 5}}, at.lineH);
  out.lineV = Lookup(lineV, {{"Default", 1}, {"Top", 2}, {"Middle", 3}, {"Bottom", 4}, {"JustFit", 5}}, at.lineV);
  out.charH = Lookup(charH, {{"Left", 1}, {"Center", 2}, {"Right", 3}, {"BaseLine", 4}}, at.charH);
  out.charV = Lookup(charV, {{"Top", 1}, {"Middle", 2}, {"Bottom", 3}, {"BaseLine", 4}}, at.charV);
  return out;
}

CTextAlignments ParseTextAlignmentsByDirection(const std::string& hAlign, const std::string& vAlign, bool horizontal,
                                               TextCommandLines lines) {
  const TextLines& at = LinesOf(lines);
  CTextAlignments out;
  // Only two of the four fields are set; the others keep their defaults. "Center" with "Top" gives
  // lineH 3 and charV 1 in horizontal writing, but charH 2 and lineV 2 in vertical writing.
  if (horizontal) {
    out.lineH =
        Lookup(hAlign, {{"Left", 2}, {"Center", 3}, {"Right", 4}, {"JustFit", 5}, {"BaseLine", 1}}, at.horizontalH);
    out.charV =
        Lookup(vAlign, {{"Top", 1}, {"Middle", 2}, {"Bottom", 3}, {"BaseLine", 4}, {"JustFit", 2}}, at.horizontalV);
  } else {
    out.charH =
        Lookup(hAlign, {{"Left", 1}, {"Center", 2}, {"Right", 3}, {"BaseLine", 4}, {"JustFit", 2}}, at.verticalH);
    out.lineV =
        Lookup(vAlign, {{"Top", 2}, {"Middle", 3}, {"Bottom", 4}, {"JustFit", 5}, {"BaseLine", 1}}, at.verticalV);
  }
  return out;
}

CTextAreaSize ParseTextAreaSize(const CScriptValue& w, const CScriptValue& h, bool horizontal) {
  CTextAreaSize out;
  const bool fixedW = ReadAreaSide(w, out.width, kWidthStringLine, kCreateOptionWordsWidthKindLine);
  const bool fixedH = ReadAreaSide(h, out.height, kHeightStringLine, kCreateOptionWordsHeightKindLine);
  // Both sides were read first, so a bad value is refused whatever the direction. With w 300 and h
  // "Auto", wrap is true for horizontal writing and false for vertical.
  out.wrap = horizontal ? fixedW : fixedH;
  return out;
}

std::int32_t ParseRenderMode(const std::string& word) {
  return Lookup(
      word, {{"Default", 1}, {"Point", 2}, {"SharpWire", 3}, {"FineWire", 4}, {"Plane", 5}, {"Flat", 6}, {"Glow", 7}},
      kRenderModeLine);
}

std::int32_t ParseEdgeParts(const std::string& list) { return ParseEdgeParts(list, kCreateFileId, kEdgePartsLine); }

std::int32_t ParseEdgeParts(const std::string& list, int fileId, int line) {
  std::int32_t parts = 0;
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    // Without a comma, find gives npos and substr takes the whole rest.
    const std::string_view item = TrimBlanks(rest.substr(0, comma));
    // The codes are bits, so "Left, Bottom" gives 1 | 8 = 9 and a repeated word changes nothing.
    parts |= LookupCreateWord(item, {{"Left", 1}, {"Top", 2}, {"Right", 4}, {"Bottom", 8}, {"All", 15}}, fileId, line);
    if (comma == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(comma + 1);
  }
  return parts;
}
