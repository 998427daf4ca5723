/*
 * Turns an element list back into mark-up text. WriteMarkup goes through the elements once, in
 * order, and appends what each kind contributes; kinds without a case of their own add nothing.
 * Quoting and slash conversion step by whole Shift-JIS characters. The frame chosen by BracketOf
 * is put around the finished text last.
 */
#include "06-text/markup/MarkupWriter.h"

#include "02-base/text/SjisString.h"
#include "05-script/MarkupEscape.h"
#include "05-script/ScriptConversions.h"

namespace {

// "/" for every one-byte backslash; trail bytes stay.
std::string WithSlashes(const std::string& path) {
  std::string result;
  result.reserve(path.size());
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t length = CharLengthAt(path, i);
    if (length == 1 && path[i] == '\\') {
      result += '/';
    } else {
      result.append(path, i, length);
    }
    i += length;
  }
  return result;
}

struct Bracket {
  const char* open;
  const char* close;
};

Bracket BracketOf(std::int32_t code) {
  switch (code) {
    case 2:
      return {"\x81\x40", ""};  // 　
    case 3:
      return {"\x81\x75", "\x81\x76"};  // 「 」
    case 4:
      return {"\x81\x77", "\x81\x78"};  // 『 』
    case 5:
      return {"\x81\x69", "\x81\x6A"};  // （ ）
    case 6:
      return {"\x81\x6D", "\x81\x6E"};  // ［ ］
    case 7:
      // The ampersand makes the mark-up reader take the quote as a plain character; abc becomes a
      // space, then &'abc&'.
      return {" &'", "&'"};
    case 8:
      return {" &\"", "&\""};
    // Code 1 and unknown codes frame with nothing, so the caller needs no special case.
    default:
      return {"", ""};
  }
}

}  // namespace

std::string QuoteMarkupString(const std::string& text, char quote) {
  std::string result(1, quote);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    // The bytes 0x95 0x5C are one character of length 2, so the second gets no backslash in front
    // although it has the same value.
    if (length == 1 && (text[i] == quote || text[i] == '\\')) {
      result += '\\';
    }
    result.append(text, i, length);
    i += length;
  }
  result += quote;
  return result;
}

std::string WriteMarkup(std::span<const CTextElement> elements, const CMarkupWriteOptions& options,
                        std::int32_t logBracket) {
  static const std::string kFullWidthSpace = "\x81\x40";
  std::string text;
  for (const CTextElement& element : elements) {
    switch (element.kind) {
      case TextElementKind::kChar:
        if (!options.spaces && (element.text == " " || element.text == kFullWidthSpace)) {
          break;
        }
        // Only one-byte characters are escaped; a two-byte character must stay whole.
        text += element.text.size() == 1 ? EscapeMarkupPunctuation(element.text) : element.text;
        break;
      case TextElementKind::kBreak:
        if (options.lineBreaks) {
          text += "<BR>";
        }
        break;
      case TextElementKind::kImage:
        // Slashes are converted before quoting; otherwise the quoting would double each backslash
        // of the path.
        text += "<IMG src=" + QuoteMarkupString(WithSlashes(element.path.GetRelativePath()), '"') + ">";
        break;
      case TextElementKind::kRubyOpen:
        text += "<RUBY text=" + QuoteMarkupString(element.text, '\'') + ">";
        break;
      case TextElementKind::kRubyClose:
        text += "</RUBY>";
        break;
      case TextElementKind::kObject:
        // An object without a command, or with a value of another kind, leaves no trace in the
        // text.
        if (element.command != nullptr && element.command->GetKind() == kKindCommand) {
          text += "<OBJECT src=" + ToText(*element.command).GetString() + ">";
        }
        break;
      default:
        break;
    }
  }
  if (options.brackets) {
    const Bracket bracket = BracketOf(logBracket);
    text = bracket.open + text + bracket.close;
  }
  return text;
}
