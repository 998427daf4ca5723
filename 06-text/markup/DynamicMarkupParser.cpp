/*
 * Adds the dynamic text's own tags to the common mark-up parser and escapes plain text for it.
 * ParseBlock and ParseClosed put the running style in front of a block and leave the reading to
 * the base class, which calls back ExecuteOwnTag for names it does not know and ExecuteImageTag
 * for pictures. Parser state is not reset between blocks, so open tags and the click-wait count
 * carry over.
 */
#include "06-text/markup/DynamicMarkupParser.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"

namespace {

constexpr int kDynamicMarkupParserFileId = 20766;
constexpr int kPrTagLine = 120;
constexpr int kObjectSourceLine = 131;
constexpr int kClosingOwnTagLine = 140;

CMarkupRules DynamicRules() {
  CMarkupRules rules;
  rules.rubyShortFormLevel = 300;
  rules.skipQuoteInTags = false;
  return rules;
}

}  // namespace

CDynamicMarkupParser::CDynamicMarkupParser(CMarkupSettings settings)
    : CMarkupParser(std::move(settings), DynamicRules()) {}

void CDynamicMarkupParser::ParseBlock(const std::string& source, std::vector<CTextElement>& out) {
  AppendStyle(out);
  Parse(source, false, out);
}

void CDynamicMarkupParser::ParseClosed(const std::string& source, std::vector<CTextElement>& out) {
  AppendStyle(out);
  // The closing elements are appended after the block's own, and the next block then starts with
  // no tag open.
  Parse(source, true, out);
}

bool CDynamicMarkupParser::ExecuteOwnTag(const std::string& name, bool closing, const MarkupAttributes& attributes,
                                         std::vector<CTextElement>& out) {
  // Returning false leaves it to the base class to refuse the name as unknown.
  if (name != "PR" && name != "OBJECT" && name != "W") {
    return false;
  }
  // These tags have no closing form, so nothing of theirs is put on the tag stack.
  if (closing) {
    RaiseSintaxError(kDynamicMarkupParserFileId, kClosingOwnTagLine);
  }
  if (name == "PR") {
    RaiseSintaxError(kDynamicMarkupParserFileId, kPrTagLine);
  }
  if (name == "W") {
    RequireOnly(attributes, {});
    CTextElement& element = out.emplace_back();
    element.kind = TextElementKind::kClickWait;
    // Numbers start at 0 and run on through later blocks, so a wait's number is unique within one
    // parser.
    element.value = clickWaits_++;
    return true;
  }
  RequireOnly(attributes, {"src"});
  CTextElement& element = out.emplace_back();
  element.kind = TextElementKind::kObject;
  const auto it = attributes.find("src");
  if (it != attributes.end()) {
    if (it->second.GetKind() != kKindCommand) {
      RaiseSintaxError(kDynamicMarkupParserFileId, kObjectSourceLine);
    }
    // The element owns a copy, since the attribute map ends with the tag. Without src the command
    // stays null.
    element.command = std::make_unique<CScriptValue>(it->second);
  }
  return true;
}

void CDynamicMarkupParser::ExecuteImageTag(const MarkupAttributes& attributes, std::vector<CTextElement>& out) {
  RequireOnly(attributes, {"font_color", "font_shape", "font_size", "src"});
  std::int32_t flags = 0;
  // A missing attribute and one set to false both leave the bit clear; font_size and font_shape
  // set to true give 1 + 4 = 5.
  const auto flag = [&](const char* name, std::int32_t bit) {
    const auto it = attributes.find(name);
    if (it != attributes.end() && ReadBool(it->second)) {
      flags |= bit;
    }
  };
  flag("font_color", kImageFontColor);
  flag("font_shape", kImageFontShape);
  flag("font_size", kImageFontSize);
  CTextElement& element = out.emplace_back();
  element.kind = TextElementKind::kImage;
  element.value = flags;
  const auto it = attributes.find("src");
  if (it != attributes.end()) {
    element.path = ReadPath(it->second);
  }
}

std::string EscapeTextForMarkup(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    const char c = text[i];
    if (IsLeadByte(static_cast<unsigned char>(c)) && length == 1) {
      break;  // a two-byte character cut at the end shows nothing
    }
    if (length == 1 && (c == '&' || c == ',' || c == '.' || c == '(' || c == '<' || c == '>')) {
      result += '&';
    }
    // "a.b" comes out as "a&.b", which Parse reads back as three characters without a pause.
    result.append(text, i, length);
    i += length;
  }
  return result;
}
