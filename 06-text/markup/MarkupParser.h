#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "05-script/CScriptValue.h"
#include "06-text/markup/TextElement.h"
#include "06-text/style/TextStyle.h"

class CTextStyleTable;

// Where the mark-up of the typing texts differ: the text node's values are the defaults.
struct CMarkupRules {
  // The "(" ruby short form works from this script version on (the dynamic text: 300).
  std::int32_t rubyShortFormLevel = 400;
  // The tag reader skips one quote character right after the tag name and after each attribute value (the dynamic
  // text does not).
  bool skipQuoteInTags = true;
  // The typing extras: "," and "." waits; WAIT, SPACE, SOUND, TYPE, B, I, S and U; FONT's effect, interval, speed
  // and sound, and sizes in percent. Without them (the static text) "," and "." are characters, the tags are BR
  // (whose attributes are ignored), FONT, RUBY and IMG, and a size is an int.
  bool typingMarkup = true;
};

// What a text gives its parser: the version and base values of the node and where names and paths are resolved.
struct CMarkupSettings {
  std::int32_t version = 700;
  CTextStyle baseStyle;
  std::int32_t baseSize = 16;
  std::int32_t baseSpeed = 200;
  std::int32_t baseInterval = 100;
  std::int32_t initialWait = 0;
  std::int32_t shortWait = 100;
  std::int32_t longWait = 500;
  // IMG and SOUND paths and the sound attribute are joined to it.
  std::string resourceFolder;
  // The styles of the script module that created the node, searched before the global table; may be null.
  const CTextStyleTable* moduleStyles = nullptr;
};

// The attributes of one tag, by name in byte order (the order in which they are applied).
using MarkupAttributes = std::map<std::string, CScriptValue>;

// Reads the mark-up of the text nodes into elements:
//   plain Shift-JIS text, one Char per character ("&" takes the next character literally);
//   "," a Wait of the long wait, "." a Wait of the short wait;
//   <WAIT time=ms> <SPACE size=px> <BR> <FONT ...> </FONT> <B> <I> <S> <U> and their closers,
//   <RUBY text="..."> </RUBY> <IMG src="..."> <SOUND src="...">, <TYPE ...> </TYPE> below version 500;
//   "(base/ruby)" and "(ruby)" over the kanji just before, from the rules' version on.
// A ruby inside an open ruby group is a "Sintax Error" (no layout can place it). A closing tag pops every tag opened
// after its partner; a closer without partner closes everything. The state (style, style stack, tag stack) lives in
// the parser, so a text fed in blocks continues where the last block ended. Mark-up errors end in a fatal "Sintax
// Error"; a final "&" or a cut two-byte character in an "Internal Error".
class CMarkupParser {
 public:
  // Tag kinds of the open-tag stack.
  enum TagKind : std::int32_t { kTagB = 1, kTagI, kTagS, kTagU, kTagFont, kTagType, kTagRuby };

  CMarkupParser(CMarkupSettings settings, CMarkupRules rules);
  virtual ~CMarkupParser() = default;
  CMarkupParser(const CMarkupParser&) = delete;
  CMarkupParser& operator=(const CMarkupParser&) = delete;

  // The start of a text: the base style as the current style, a Style element with it, and a Wait of the initial
  // wait when that is above 0.
  void Begin(std::vector<CTextElement>& out);
  // Appends the elements of the source; with closeAll every tag still open at the end is closed.
  void Parse(const std::string& source, bool closeAll, std::vector<CTextElement>& out);
  // Begin, then Parse: the whole text of a text node.
  void ParseText(const std::string& source, bool closeAll, std::vector<CTextElement>& out) {
    Begin(out);
    Parse(source, closeAll, out);
  }

  // Characters taken from the text so far.
  std::int32_t GetGlyphCount() const { return glyphCount_; }
  const CMarkupSettings& GetSettings() const { return settings_; }

 protected:
  // A tag that the common table does not hold (closing: the name without "/"); a subclass answers true when it
  // took it. The base knows none.
  virtual bool ExecuteOwnTag(const std::string& /*name*/, bool /*closing*/, const MarkupAttributes& /*attributes*/,
                             std::vector<CTextElement>& /*out*/) {
    return false;
  }
  // The IMG tag (the dynamic text reads more attributes).
  virtual void ExecuteImageTag(const MarkupAttributes& attributes, std::vector<CTextElement>& out);

  // The readers of attribute values; a value of another kind is a fatal "Sintax Error".
  static std::int32_t ReadInt(const CScriptValue& value);
  static bool ReadBool(const CScriptValue& value);
  static std::uint32_t ReadColor(const CScriptValue& value);
  static const std::string& ReadString(const CScriptValue& value);
  CPath ReadPath(const CScriptValue& value) const;
  // An int >= 0 unchanged; a percentage p >= 0 gives floor(p x base / 100 + 0.5).
  static std::int32_t ReadSize(const CScriptValue& value, std::int32_t base);
  // Every attribute must be one of the names.
  static void RequireOnly(const MarkupAttributes& attributes, std::initializer_list<const char*> names);

  // The closing rule: pops the tag stack until kind has been popped or the stack is empty.
  void Close(std::int32_t kind, std::vector<CTextElement>& out);
  void AppendStyle(std::vector<CTextElement>& out);
  static void AppendSimple(std::vector<CTextElement>& out, TextElementKind kind, std::int32_t value);

 private:
  // Room in out for the elements of the source at once: a long text costs one list of its elements, not the copies
  // of a list that doubles as it fills.
  void ReserveElements(const std::string& source, std::vector<CTextElement>& out) const;
  // Reads one tag from just after "<"; returns the index after its ">".
  std::size_t ReadTag(const std::string& source, std::size_t start, std::vector<CTextElement>& out);
  void ExecuteTag(const std::string& name, bool closing, const MarkupAttributes& attributes,
                  std::vector<CTextElement>& out);
  // FONT and TYPE: push, apply in name order, append a Style.
  void OpenStyleTag(std::int32_t kind, const MarkupAttributes& attributes, std::vector<CTextElement>& out);
  void ApplyAttribute(const std::string& name, const CScriptValue& value);
  // The ruby forms from just after "("; returns the index after ")".
  std::size_t ReadRubyForm(const std::string& source, std::size_t start, std::vector<CTextElement>& out);
  void AppendChar(std::vector<CTextElement>& out, std::string character);
  // Pushes a ruby group on the tag stack; one inside another is refused.
  void OpenRuby();

  CMarkupSettings settings_;
  CMarkupRules rules_;
  CTextStyle current_;
  std::vector<CTextStyle> styleStack_;
  std::vector<std::int32_t> tags_;
  std::int32_t glyphCount_ = 0;
};
