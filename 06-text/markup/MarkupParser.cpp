/*
 * Turns mark-up text into a flat list of elements: characters, waits, breaks, pictures, sounds,
 * ruby markers and style changes. Parse looks at the next character and hands tags to ReadTag and
 * the short ruby form to ReadRubyForm, which return the index where reading goes on. The running
 * style lives in current_; an opening style tag saves it on styleStack_ and its kind on tags_, and
 * Close unwinds the two together. Begin resets this state, while Parse does not, so a text can be
 * fed in several calls.
 */
#include "06-text/markup/MarkupParser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/path/PathText.h"
#include "02-base/text/OperatorTable.h"
#include "02-base/text/ScriptLexer.h"
#include "02-base/text/SjisString.h"
#include "05-script/ScriptLiteral.h"
#include "06-text/fonts/FontList.h"
#include "06-text/style/TextEffect.h"
#include "06-text/style/TextStyleTable.h"

namespace {

constexpr int kMarkupParserFileId = 20760;
// Lines of the conditions, one per check.
constexpr int kCutCharacterLine = 101;
constexpr int kNoTagNameLine = 120;
constexpr int kTagEndLine = 131;
constexpr int kAttributeTokenLine = 134;
constexpr int kNoEqualsLine = 138;
constexpr int kIntLine = 160;
constexpr int kBoolLine = 166;
constexpr int kColorLine = 172;
constexpr int kStringLine = 178;
constexpr int kSizeLine = 190;
constexpr int kAttributeNameLine = 205;
constexpr int kUnknownTagLine = 250;
constexpr int kTypeLevelLine = 262;
constexpr int kStyleNameLine = 290;
constexpr int kStyleMissingLine = 294;
constexpr int kFaceLine = 301;
constexpr int kRubySlashLine = 330;
constexpr int kRubyUnclosedLine = 334;
constexpr int kRubyEmptyLine = 338;
constexpr int kRubyBaseLine = 342;
constexpr int kRubyNoKanjiLine = 346;
constexpr int kRubyNestedLine = 350;

constexpr std::int32_t kTypeTagLevel = 500;

// Declared as not returning, which lets a value-returning reader such as ReadSize end in a
// failure.
[[noreturn]] void FailMarkup(int line) { RaiseSintaxError(kMarkupParserFileId, line); }

// The character at i (one byte, or two after a lead byte); a lead byte at the end is cut off.
std::string CharacterAt(const std::string& text, std::size_t i) {
  if (IsLeadByte(static_cast<unsigned char>(text[i]))) {
    if (i + 1 >= text.size()) {
      RaiseInternalError(kMarkupParserFileId, kCutCharacterLine);
    }
    return text.substr(i, 2);
  }
  return text.substr(i, 1);
}

}  // namespace

// current_ copies from the member because the parameter has been moved from by then. This needs
// settings_ to be declared before current_ in the class.
CMarkupParser::CMarkupParser(CMarkupSettings settings, CMarkupRules rules)
    : settings_(std::move(settings)), rules_(rules), current_(settings_.baseStyle) {}

// Starts a fresh text: what was left open by an earlier one is dropped without closing elements,
// and the base style goes out first so that the elements after it have a style in force.
void CMarkupParser::Begin(std::vector<CTextElement>& out) {
  current_ = settings_.baseStyle;
  styleStack_.clear();
  tags_.clear();
  glyphCount_ = 0;
  AppendStyle(out);
  if (settings_.initialWait > 0) {
    AppendSimple(out, TextElementKind::kWait, settings_.initialWait);
  }
}

void CMarkupParser::Parse(const std::string& source, bool closeAll, std::vector<CTextElement>& out) {
  ReserveElements(source, out);
  std::size_t i = 0;
  while (i < source.size()) {
    // The index stands on the first byte of a character at each turn, so the second byte of a
    // two-byte character is not tested as mark-up.
    const char c = source[i];
    if (c == '<') {
      i = ReadTag(source, i + 1, out);
    } else if (c == ',' && rules_.typingMarkup) {
      AppendSimple(out, TextElementKind::kWait, settings_.longWait);
      ++i;
    } else if (c == '.' && rules_.typingMarkup) {
      AppendSimple(out, TextElementKind::kWait, settings_.shortWait);
      ++i;
    } else if (c == '(' && settings_.version >= rules_.rubyShortFormLevel) {
      i = ReadRubyForm(source, i + 1, out);
    } else {
      // The character after "&" skips the tests above: "&<" gives a plain "<" and "&&" a plain
      // "&".
      if (c == '&') {
        ++i;
        if (i >= source.size()) {
          RaiseInternalError(kMarkupParserFileId, kCutCharacterLine);
        }
      }
      std::string character = CharacterAt(source, i);
      i += character.size();
      AppendChar(out, std::move(character));
    }
  }
  // 0 is the value ExecuteTag uses for no paired tag, so Close finds no match and empties the
  // stack.
  if (closeAll) {
    Close(0, out);
  }
}

// Takes the index just after "<" and returns the one just after ">". Attributes are collected
// first and the tag is executed only at its end, so a malformed attribute list fails before the
// tag has added an element.
std::size_t CMarkupParser::ReadTag(const std::string& source, std::size_t start, std::vector<CTextElement>& out) {
  InitOperatorTable();
  const std::size_t rest = source.size() - start;
  // The lexer takes its length as an int, so a longer remainder is refused before the cast below
  // can cut it.
  if (rest > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    FailMarkup(kTagEndLine);
  }
  const char* text = source.data() + start;
  CScriptLexer lexer(text, static_cast<int>(rest), false);
  std::string token;
  bool closing = false;
  int kind = lexer.NextToken(token);
  if (kind == kTokenOperator && token == "/") {
    closing = true;
    kind = lexer.NextToken(token);
  }
  if (kind != kTokenIdentifier) {
    FailMarkup(kNoTagNameLine);
  }
  const std::string name = token;
  MarkupAttributes attributes;
  for (;;) {
    if (rules_.skipQuoteInTags) {
      const TokenPosition at = lexer.GetPosition();
      // A quote right at the reading position is stepped over, at most one before each token, so
      // that it does not open a string.
      if (static_cast<std::size_t>(at.position) < rest && (text[at.position] == '\'' || text[at.position] == '"')) {
        lexer.SetPosition({at.position + 1, at.line});
      }
    }
    kind = lexer.NextToken(token);
    if (kind == kTokenOperator && !token.empty() && token[0] == '>') {
      // A longer operator that starts with ">" ends the tag after its first byte: the rest is text.
      const auto end = static_cast<std::size_t>(lexer.GetPosition().position) - token.size() + 1;
      ExecuteTag(name, closing, attributes, out);
      // If a two-byte operator ends at position 12, end is 12 - 2 + 1 = 11, and its second byte is
      // read by Parse as text.
      return start + end;
    }
    if (kind != kTokenIdentifier) {
      // Running out of input or meeting another operator counts as a badly ended tag; other tokens
      // count as a bad attribute.
      FailMarkup(kind == kLexEnd || kind == kTokenOperator ? kTagEndLine : kAttributeTokenLine);
    }
    const std::string attribute = token;
    if (lexer.ExpectOperator("=") != kLexOk) {
      FailMarkup(kNoEqualsLine);
    }
    // An attribute given twice keeps its last value.
    attributes.insert_or_assign(attribute, ParseScriptLiteral(lexer, true, false));
  }
}

// Checks whether the tag is permitted, then treats closing tags, the four plain style flags and
// the remaining names in that order. ExecuteOwnTag is asked last, so a derived class can add names
// but not take over those handled here.
void CMarkupParser::ExecuteTag(const std::string& name, bool closing, const MarkupAttributes& attributes,
                               std::vector<CTextElement>& out) {
  struct Simple {
    const char* name;
    std::int32_t kind;
  };
  static constexpr Simple kFlags[] = {{"B", kTagB}, {"I", kTagI}, {"S", kTagS}, {"U", kTagU}};
  const bool typeTag = name == "TYPE";
  // Stands before the split into opening and closing, so both forms of TYPE are refused from this
  // level on.
  if (typeTag && settings_.version >= kTypeTagLevel) {
    FailMarkup(kTypeLevelLine);
  }
  // Without typing mark-up other names stop here, a derived class's own tags included.
  if (!rules_.typingMarkup && name != "BR" && name != "FONT" && name != "RUBY" && name != "IMG") {
    FailMarkup(kUnknownTagLine);
  }
  if (closing) {
    std::int32_t kind = 0;
    for (const Simple& flag : kFlags) {
      if (name == flag.name) {
        kind = flag.kind;
      }
    }
    if (name == "FONT") {
      kind = kTagFont;
    } else if (typeTag) {
      kind = kTagType;
    } else if (name == "RUBY") {
      kind = kTagRuby;
    }
    // Names without a paired form, such as WAIT or BR, also arrive here with kind 0 and fail
    // unless the derived class takes them.
    if (kind == 0) {
      if (ExecuteOwnTag(name, true, attributes, out)) {
        return;
      }
      FailMarkup(kUnknownTagLine);
    }
    RequireOnly(attributes, {});
    Close(kind, out);
    return;
  }
  for (const Simple& flag : kFlags) {
    if (name == flag.name) {
      RequireOnly(attributes, {});
      // The style is saved before it is changed, and both stacks grow by one; Close relies on this
      // pairing to restore the right style.
      styleStack_.push_back(current_);
      tags_.push_back(flag.kind);
      switch (flag.kind) {
        case kTagB:
          current_.bold = true;
          break;
        case kTagI:
          current_.italic = true;
          break;
        case kTagS:
          current_.strike = true;
          break;
        default:
          current_.under = true;
          break;
      }
      AppendStyle(out);
      return;
    }
  }
  if (name == "WAIT") {
    RequireOnly(attributes, {"time"});
    const auto it = attributes.find("time");
    // A missing time still appends a wait, of length 0.
    AppendSimple(out, TextElementKind::kWait, it == attributes.end() ? 0 : ReadInt(it->second));
  } else if (name == "SPACE") {
    RequireOnly(attributes, {"size"});
    const auto it = attributes.find("size");
    AppendSimple(out, TextElementKind::kSpace, it == attributes.end() ? 0 : ReadInt(it->second));
  } else if (name == "BR") {
    // Outside typing mark-up, attributes on BR are accepted and ignored.
    if (rules_.typingMarkup) {
      RequireOnly(attributes, {});
    }
    AppendSimple(out, TextElementKind::kBreak, 0);
  } else if (name == "FONT") {
    if (rules_.typingMarkup) {
      RequireOnly(attributes, {"bold", "color", "effect", "face", "interval", "italic", "rim", "shadow", "size",
                               "sound", "speed", "strike", "style", "under"});
    } else {
      RequireOnly(attributes, {"bold", "color", "face", "italic", "rim", "shadow", "size", "strike", "style", "under"});
    }
    OpenStyleTag(kTagFont, attributes, out);
  } else if (typeTag) {
    RequireOnly(attributes, {"interval", "sound", "speed", "style"});
    OpenStyleTag(kTagType, attributes, out);
  } else if (name == "RUBY") {
    RequireOnly(attributes, {"text"});
    const auto it = attributes.find("text");
    // Called before the element is appended, so a nested group is refused without leaving an
    // opener in the list.
    OpenRuby();
    CTextElement& element = out.emplace_back();
    element.kind = TextElementKind::kRubyOpen;
    element.text = it == attributes.end() ? std::string() : ReadString(it->second);
  } else if (name == "IMG") {
    ExecuteImageTag(attributes, out);
  } else if (name == "SOUND") {
    RequireOnly(attributes, {"src"});
    const auto it = attributes.find("src");
    CTextElement& element = out.emplace_back();
    element.kind = TextElementKind::kSound;
    if (it != attributes.end()) {
      element.path = ReadPath(it->second);
    }
  } else if (!ExecuteOwnTag(name, false, attributes, out)) {
    FailMarkup(kUnknownTagLine);
  }
}

void CMarkupParser::ExecuteImageTag(const MarkupAttributes& attributes, std::vector<CTextElement>& out) {
  RequireOnly(attributes, {"src"});
  const auto it = attributes.find("src");
  CTextElement& element = out.emplace_back();
  element.kind = TextElementKind::kImage;
  if (it != attributes.end()) {
    element.path = ReadPath(it->second);
  }
}

void CMarkupParser::OpenStyleTag(std::int32_t kind, const MarkupAttributes& attributes,
                                 std::vector<CTextElement>& out) {
  styleStack_.push_back(current_);
  tags_.push_back(kind);
  // Attributes are applied in the container's order, not necessarily as written. A named style and
  // a single attribute may set the same field, and then the one applied later wins.
  for (const auto& [name, value] : attributes) {
    if (kind == kTagType && name == "style") {
      // TYPE names an effect where FONT names a text style.
      current_.effect = TextEffectFromName(ReadString(value));
    } else {
      ApplyAttribute(name, value);
    }
  }
  AppendStyle(out);
}

// A name outside this chain is passed over silently, so callers must have filtered the names with
// RequireOnly first.
void CMarkupParser::ApplyAttribute(const std::string& name, const CScriptValue& value) {
  if (name == "color") {
    current_.color = ReadColor(value);
  } else if (name == "shadow") {
    current_.shadow = ReadColor(value);
  } else if (name == "rim") {
    current_.rim = ReadColor(value);
  } else if (name == "size") {
    // Without typing mark-up a percentage is refused, because a value that is not an int goes to
    // ReadInt, which fails on it.
    current_.size =
        rules_.typingMarkup || value.GetKind() == kKindInt ? ReadSize(value, settings_.baseSize) : ReadInt(value);
  } else if (name == "bold") {
    current_.bold = ReadBool(value);
  } else if (name == "italic") {
    current_.italic = ReadBool(value);
  } else if (name == "strike") {
    current_.strike = ReadBool(value);
  } else if (name == "under") {
    current_.under = ReadBool(value);
  } else if (name == "face") {
    const std::string& face = ReadString(value);
    if (!IsKnownFont(face)) {
      FailMarkup(kFaceLine);
    }
    current_.face = face;
  } else if (name == "effect") {
    current_.effect = TextEffectFromName(ReadString(value));
  } else if (name == "speed") {
    current_.speed = ReadSize(value, settings_.baseSpeed);
  } else if (name == "interval") {
    current_.interval = ReadSize(value, settings_.baseInterval);
  } else if (name == "sound") {
    current_.sound = ReadPath(value);
  } else if (name == "style") {
    const std::string& styleName = ReadString(value);
    if (styleName.empty()) {
      FailMarkup(kStyleNameLine);
    }
    // The style is looked up while parsing and its options are written into current_, so the
    // elements carry the resulting values and not the style's name.
    const CTextOptions* style = FindTextStyle(settings_.moduleStyles, styleName);
    if (style == nullptr) {
      FailMarkup(kStyleMissingLine);
    }
    style->Apply(current_);
  }
}

// Reads "(base/ruby)", which brings its own base characters, or "(ruby)", which is laid over kanji
// already in the list. Until a slash is met the characters are gathered as base, since the two
// forms cannot be told apart earlier. Returns the index after the closing parenthesis.
std::size_t CMarkupParser::ReadRubyForm(const std::string& source, std::size_t start, std::vector<CTextElement>& out) {
  std::vector<std::string> base;
  std::string ruby;
  bool split = false;
  std::size_t i = start;
  for (;;) {
    if (i >= source.size()) {
      FailMarkup(kRubyUnclosedLine);
    }
    if (source[i] == ')') {
      ++i;
      break;
    }
    if (source[i] == '/') {
      // One slash separates the two parts; a second one has to be written "&/" to count as a
      // character.
      if (split) {
        FailMarkup(kRubySlashLine);
      }
      split = true;
      ++i;
      continue;
    }
    // The escaped character is read below without the tests above, so "&)" does not end the form.
    if (source[i] == '&') {
      ++i;
      if (i >= source.size()) {
        RaiseInternalError(kMarkupParserFileId, kCutCharacterLine);
      }
    }
    std::string character = CharacterAt(source, i);
    i += character.size();
    if (split) {
      ruby += character;
    } else {
      base.push_back(std::move(character));
    }
  }
  if (!split) {
    // "(ruby)": the characters read are the ruby of the kanji just before.
    for (const std::string& character : base) {
      ruby += character;
    }
    // Covers "()" as well, where no character was read.
    if (ruby.empty()) {
      FailMarkup(kRubyEmptyLine);
    }
    // Walks back over the unbroken run of kanji at the end of the list. Another kind of element,
    // such as a style, a wait or an earlier group's closer, ends the run, so the new group cannot
    // overlap an older one. With kana, kanji, kanji at indices 0 to 2, first ends at 1.
    std::size_t first = out.size();
    while (first > 0 && out[first - 1].kind == TextElementKind::kChar &&
           IsKanjiLead(static_cast<unsigned char>(out[first - 1].text[0]))) {
      --first;
    }
    if (first == out.size()) {
      FailMarkup(kRubyNoKanjiLine);
    }
    CTextElement open;
    open.kind = TextElementKind::kRubyOpen;
    open.text = std::move(ruby);
    OpenRuby();
    // Inserting moves the kanji up by one, so indices into the list taken earlier no longer fit
    // from this place on. In the example the opener lands at 1, the kanji at 2 and 3, and the
    // closer follows at 4.
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(first), std::move(open));
    Close(kTagRuby, out);
    return i;
  }
  if (ruby.empty()) {
    FailMarkup(kRubyEmptyLine);
  }
  // "(/ruby)" has nothing to stand over, and the kanji before it are not used in this form.
  if (base.empty()) {
    FailMarkup(kRubyBaseLine);
  }
  CTextElement& open = out.emplace_back();
  open.kind = TextElementKind::kRubyOpen;
  open.text = std::move(ruby);
  OpenRuby();
  for (std::string& character : base) {
    AppendChar(out, std::move(character));
  }
  // The ruby tag was pushed last and the characters opened no tag, so just this group is closed
  // and outer tags stay open.
  Close(kTagRuby, out);
  return i;
}

void CMarkupParser::OpenRuby() {
  // A group inside a group has no place in any layout: refused while the script compiles.
  for (const std::int32_t tag : tags_) {
    if (tag == kTagRuby) {
      FailMarkup(kRubyNestedLine);
    }
  }
  // Only tags_ grows: a ruby saves no style, which is why Close leaves styleStack_ alone for it.
  tags_.push_back(kTagRuby);
}

// Closes tags from the innermost outwards until one of the given kind is closed. For FONT with B
// opened inside it, closing FONT ends B first and then FONT, with a style element for each. A kind
// that is not open unwinds the whole stack.
void CMarkupParser::Close(std::int32_t kind, std::vector<CTextElement>& out) {
  while (!tags_.empty()) {
    const std::int32_t popped = tags_.back();
    tags_.pop_back();
    if (popped == kTagRuby) {
      AppendSimple(out, TextElementKind::kRubyClose, 0);
    } else if (!styleStack_.empty()) {
      // Goes back to the style saved when the tag was opened, so changes made inside it are undone
      // together.
      current_ = std::move(styleStack_.back());
      styleStack_.pop_back();
      AppendStyle(out);
    }
    if (popped == kind) {
      return;
    }
  }
}

void CMarkupParser::ReserveElements(const std::string& source, std::vector<CTextElement>& out) const {
  // Every element but the closers of tags opened before takes at least one character of the source; the text nodes
  // append a few markers of their own after a block.
  constexpr std::size_t kMarkersAfter = 4;
  std::size_t characters = 0;
  // Steps by whole characters, so two-byte text does not reserve twice the room it needs.
  for (std::size_t i = 0; i < source.size(); i += CharLengthAt(source, i)) {
    ++characters;
  }
  const std::size_t needed = out.size() + characters + tags_.size() + kMarkersAfter;
  // A need of 110 against a capacity of 100 reserves 200, while a need of 250 reserves 250.
  if (needed > out.capacity()) {
    // A text fed in blocks still grows the list geometrically.
    out.reserve(std::max(needed, out.capacity() * 2));
  }
}

void CMarkupParser::AppendStyle(std::vector<CTextElement>& out) {
  CTextElement& element = out.emplace_back();
  element.kind = TextElementKind::kStyle;
  // The element owns a copy, so later changes to current_ do not reach styles already in the list.
  element.style = std::make_unique<CTextStyle>(current_);
}

void CMarkupParser::AppendSimple(std::vector<CTextElement>& out, TextElementKind kind, std::int32_t value) {
  CTextElement& element = out.emplace_back();
  element.kind = kind;
  element.value = value;
}

void CMarkupParser::AppendChar(std::vector<CTextElement>& out, std::string character) {
  CTextElement& element = out.emplace_back();
  element.kind = TextElementKind::kChar;
  element.text = std::move(character);
  // Counts text characters only; images and objects do not pass through here.
  ++glyphCount_;
}

std::int32_t CMarkupParser::ReadInt(const CScriptValue& value) {
  if (value.GetKind() != kKindInt) {
    FailMarkup(kIntLine);
  }
  return value.GetInt();
}

bool CMarkupParser::ReadBool(const CScriptValue& value) {
  if (value.GetKind() != kKindBool) {
    FailMarkup(kBoolLine);
  }
  return value.GetBool();
}

std::uint32_t CMarkupParser::ReadColor(const CScriptValue& value) {
  if (value.GetKind() != kKindColor) {
    FailMarkup(kColorLine);
  }
  return value.GetColor();
}

const std::string& CMarkupParser::ReadString(const CScriptValue& value) {
  if (value.GetKind() != kKindString) {
    FailMarkup(kStringLine);
  }
  return value.GetString();
}

CPath CMarkupParser::ReadPath(const CScriptValue& value) const {
  // Paths in the mark-up are combined with the resource folder from the settings; a value that is
  // not a string fails in ReadString first.
  return CPath(CombinePath(settings_.resourceFolder, ReadString(value)));
}

// Takes a plain number as it is and a percentage of the given base. Callers pass the base from the
// settings and not the running value, so nested percentages do not multiply: 50% inside 50% is
// still half the base. Negative values of either kind reach the failure at the end.
std::int32_t CMarkupParser::ReadSize(const CScriptValue& value, std::int32_t base) {
  if (value.GetKind() == kKindInt && value.GetInt() >= 0) {
    return value.GetInt();
  }
  // Halves round up: 75% of 30 is 22.5 and gives 23.
  if (value.GetKind() == kKindPercent) {
    const double percent = value.GetFloat();
    if (percent >= 0.0) {
      // Saturated: a huge percentage of the base stays a usable int.
      return SaturateToInt32(std::floor(percent * base / 100.0 + 0.5));
    }
  }
  FailMarkup(kSizeLine);
}

// An empty list of names refuses whatever attribute the tag carries. Values are not looked at
// here; their types are checked by the Read functions.
void CMarkupParser::RequireOnly(const MarkupAttributes& attributes, std::initializer_list<const char*> names) {
  for (const auto& entry : attributes) {
    bool known = false;
    for (const char* name : names) {
      known = known || entry.first == name;
    }
    if (!known) {
      FailMarkup(kAttributeNameLine);
    }
  }
}
