#pragma once

#include <map>
#include <memory>
#include <string>

#include "02-base/startup/CGlobalInit.h"
#include "06-text/style/TextOptions.h"

class CPath;
class CTokenizer;

// Named styles ordered by the bytes of their Shift-JIS names; the registry owns them.
class CTextStyleRegistry {
 public:
  using Map = std::map<std::string, std::unique_ptr<CTextOptions>>;

  // Deletes every style.
  void Clear() { styles_.clear(); }
  const Map& GetStyles() const { return styles_; }
  Map& GetStyles() { return styles_; }

 private:
  Map styles_;
};

// A table of named text styles: the global one filled from "System/TextStyle.def" at start-up, and one per compiled
// script module filled by the module's `style` definitions. Definitions read, token by token:
//   style <name> [: <base>] { <key> = <literal>, ... }
// with the keys size (integer), color, shadow, rim (colours), bold, italic, strike, under (bools), face (string
// known to the font list), effect (string: a typing effect name), interval, speed (integers) and sound (string,
// joined to the table's base folder). A base must be defined earlier in the same table; the new style starts as a
// copy of its values and given flags. Every malformed definition is a fatal "Sintax Error".
class CTextStyleTable {
 public:
  CTextStyleTable() = default;
  ~CTextStyleTable() { registry_.Clear(); }
  CTextStyleTable(const CTextStyleTable&) = delete;
  CTextStyleTable& operator=(const CTextStyleTable&) = delete;

  // Files the style under the name and returns it; a name the table already holds is a fatal "Internal Error".
  CTextOptions& Add(const std::string& name, std::unique_ptr<CTextOptions> style);
  // The style of that name, or null.
  const CTextOptions* Find(const std::string& name) const;

  // Clears the table, then reads the whole file from its folder's pack ("Load Error" report when it cannot: the
  // table stays empty), takes the file's folder and a backslash as name and base folder, and parses the text with
  // comments. Any program error while parsing ends in a fatal "Script Error".
  void Load(const CPath& path);
  // Definitions until the text is used up; anything other than the word `style` is a syntax error.
  void Parse(CTokenizer& tokens);
  // One definition from its name on (the word `style` already read). The script compiler calls this for each
  // `style` block with the module's own table; errors go to the compiler's own handling.
  void ParseStyle(CTokenizer& tokens);

  const std::string& GetName() const { return name_; }
  const std::string& GetBaseFolder() const { return baseFolder_; }
  void SetBaseFolder(std::string folder) { baseFolder_ = std::move(folder); }
  CTextStyleRegistry& GetRegistry() { return registry_; }
  const CTextStyleRegistry& GetRegistry() const { return registry_; }

 private:
  std::string name_;
  std::string baseFolder_;
  CTextStyleRegistry registry_;
};

// The global table, alive for the whole run.
CTextStyleTable& GetGlobalTextStyles();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kTextStyleTableGlobal;

// A style name as text commands and mark-up look it up: the table of the script module concerned first (when there
// is one), then the global table. Null when neither holds it.
const CTextOptions* FindTextStyle(const CTextStyleTable* moduleTable, const std::string& name);
