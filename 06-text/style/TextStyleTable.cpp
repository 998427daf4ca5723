/*
 * Parses named text styles out of a token stream into a registry and answers lookups by name. Load
 * empties the table, sets the base folder and hands the tokens to Parse, which calls ParseStyle
 * once per definition. ParseStyle files an empty style, optionally copies a base over it, then
 * passes each key and literal to ApplySetting, which stores the value and marks it as given.
 * Lookups return pointers into the registry, so they hold only until the table is cleared or
 * loaded again.
 */
#include "06-text/style/TextStyleTable.h"

#include <string_view>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/text/Tokenizer.h"
#include "05-script/ScriptLiteral.h"
#include "06-text/DefinitionFile.h"
#include "06-text/fonts/FontList.h"
#include "06-text/style/StyleValueReaders.h"
#include "06-text/style/TextEffect.h"

namespace {

constexpr int kTextStyleTableFileId = 40102;

// The line passed on is that of the failing check in this source, not a line of the definition
// text. Being noreturn, it lets callers go on without a return after a failed check.
[[noreturn]] void FailTextStyle(int line) { RaiseSintaxError(kTextStyleTableFileId, line); }

bool IsOperator(int kind, const std::string& text, std::string_view op) { return kind == kTokenOperator && text == op; }

// One "key = literal" setting: the value is read first, then the key decides.
void ApplySetting(const std::string& key, const CScriptValue& value, const std::string& baseFolder,
                  CTextOptions& style) {
  // Left unset here because each known key assigns it and the last branch does not return. A new
  // key needs both its value and its attribute, or SetGiven would read an unset variable.
  TextAttribute attribute;
  if (key == "size") {
    style.size = ReadStyleInt(value);
    attribute = TextAttribute::kSize;
  } else if (key == "color") {
    style.color = ReadStyleColor(value);
    attribute = TextAttribute::kColor;
  } else if (key == "shadow") {
    style.shadow = ReadStyleColor(value);
    attribute = TextAttribute::kShadow;
  } else if (key == "rim") {
    style.rim = ReadStyleColor(value);
    attribute = TextAttribute::kRim;
  } else if (key == "bold") {
    style.bold = ReadStyleBool(value);
    attribute = TextAttribute::kBold;
  } else if (key == "italic") {
    style.italic = ReadStyleBool(value);
    attribute = TextAttribute::kItalic;
  } else if (key == "strike") {
    style.strike = ReadStyleBool(value);
    attribute = TextAttribute::kStrike;
  } else if (key == "under") {
    style.under = ReadStyleBool(value);
    attribute = TextAttribute::kUnder;
  } else if (key == "face") {
    // Held in a local first, so the style's face changes only once the font list knows the name.
    std::string face = ReadStyleString(value);
    if (!IsKnownFont(face)) {
      FailTextStyle(__LINE__);
    }
    style.face = std::move(face);
    attribute = TextAttribute::kFace;
  } else if (key == "effect") {
    style.effect = TextEffectFromName(ReadStyleString(value));
    attribute = TextAttribute::kEffect;
  } else if (key == "interval") {
    style.interval = ReadStyleInt(value);
    attribute = TextAttribute::kInterval;
  } else if (key == "speed") {
    style.speed = ReadStyleInt(value);
    attribute = TextAttribute::kSpeed;
  } else if (key == "sound") {
    style.sound = ReadStylePath(value, baseFolder);
    attribute = TextAttribute::kSound;
  } else {
    FailTextStyle(__LINE__);
  }
  // Marks the attribute even when the value equals the default: "interval = 100" counts as given
  // and will override. A key repeated in one block is simply stored again, so the last value wins.
  style.SetGiven(attribute);
}

}  // namespace

// The registry takes ownership. The reference stays valid while further styles are added, since
// the map holds pointers to the styles.
CTextOptions& CTextStyleTable::Add(const std::string& name, std::unique_ptr<CTextOptions> style) {
  auto [at, inserted] = registry_.GetStyles().emplace(name, std::move(style));
  if (!inserted) {
    RaiseInternalError(kTextStyleTableFileId, __LINE__);
  }
  return *at->second;
}

const CTextOptions* CTextStyleTable::Find(const std::string& name) const {
  const auto& styles = registry_.GetStyles();
  const auto found = styles.find(name);
  return found != styles.end() ? found->second.get() : nullptr;
}

void CTextStyleTable::Load(const CPath& path) {
  registry_.Clear();
  // The base folder must be set before Parse runs, because sound paths are joined to it as they
  // are read. A directory of "System" gives "System\".
  LoadDefinitionFile(path, kTextStyleTableFileId, __LINE__, [this, &path](CTokenizer& tokens) {
    name_ = path.GetDirectory() + "\\";
    baseFolder_ = name_;
    Parse(tokens);
  });
}

// Text with no tokens is accepted and adds no style.
void CTextStyleTable::Parse(CTokenizer& tokens) {
  while (!tokens.IsEnd()) {
    std::string word;
    if (tokens.ReadIdentifier(word) != kLexOk || word != "style") {
      FailTextStyle(__LINE__);
    }
    ParseStyle(tokens);
  }
}

void CTextStyleTable::ParseStyle(CTokenizer& tokens) {
  std::string name;
  if (tokens.ReadIdentifier(name) != kLexOk) {
    FailTextStyle(__LINE__);
  }
  // Filed before the body is read, so a duplicate name fails ahead of its settings, and the steps
  // below fill the registered object in place.
  CTextOptions& style = Add(name, std::make_unique<CTextOptions>());

  std::string text;
  int kind = tokens.PeekToken(text);
  if (IsOperator(kind, text, ":")) {
    tokens.SkipToken();
    std::string baseName;
    if (tokens.ReadIdentifier(baseName) != kLexOk) {
      FailTextStyle(__LINE__);
    }
    // Only this table is searched: a module's style cannot build on a global one, and a base
    // defined further down is not found yet.
    const CTextOptions* base = Find(baseName);
    if (base == nullptr) {
      FailTextStyle(__LINE__);
    }
    // Flags come along with the values. If the base gives size 20 and this style sets only bold,
    // both count as given; a size set here replaces the 20.
    style.Copy(*base);
  }
  if (tokens.ExpectOperator("{") != kLexOk) {
    FailTextStyle(__LINE__);
  }
  // Empty braces are handled apart because the loop below insists on a key. Such a style keeps
  // just what its base gave, or nothing.
  kind = tokens.PeekToken(text);
  if (IsOperator(kind, text, "}")) {
    tokens.SkipToken();
    return;
  }
  // Each pass reads key, "=", literal and separator. In "{ size = 20, bold = true }" the comma
  // starts a second pass and the brace ends it. A comma right before the brace fails, as a key
  // must follow it.
  for (;;) {
    if (tokens.IsEnd()) {
      FailTextStyle(__LINE__);
    }
    std::string key;
    if (tokens.NextToken(key) != kTokenIdentifier) {
      FailTextStyle(__LINE__);
    }
    if (tokens.ExpectOperator("=") != kLexOk) {
      FailTextStyle(__LINE__);
    }
    const CScriptValue value = ParseScriptLiteral(tokens, false, false);
    ApplySetting(key, value, baseFolder_, style);
    std::string separator;
    if (tokens.NextToken(separator) != kTokenOperator) {
      FailTextStyle(__LINE__);
    }
    if (separator == "}") {
      return;
    }
    if (separator != ",") {
      FailTextStyle(__LINE__);
    }
  }
}

namespace {

// Constant initialisation keeps the slot and its start-up row independent of the order in which
// other files' globals are constructed.
constinit CGlobalSlot<CTextStyleTable> gTextStyles;

}  // namespace

constinit const CGlobalInit kTextStyleTableGlobal = GlobalSlotInit<gTextStyles>("text-style table");

CTextStyleTable& GetGlobalTextStyles() { return gTextStyles.Get(); }

// A module's style hides a global one of the same name entirely; the two are not merged.
const CTextOptions* FindTextStyle(const CTextStyleTable* moduleTable, const std::string& name) {
  if (moduleTable != nullptr) {
    if (const CTextOptions* style = moduleTable->Find(name)) {
      return style;
    }
  }
  return GetGlobalTextStyles().Find(name);
}
