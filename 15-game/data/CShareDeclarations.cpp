/*
 * Reads the share and play declarations of one file by handing its tokens, with two scope words
 * and this file's report lines, to the common declaration parser.
 */
#include "15-game/data/CShareDeclarations.h"

#include <array>
#include <string>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/ScriptLexer.h"
#include "15-game/data/DeclarationParser.h"
#include "15-game/data/readers/DefinitionReader.h"

namespace {

constexpr int kShareDeclarationsFileId = 20444;

}  // namespace

void ParseShareDeclarations(CScriptStruct& share, CScriptStruct& play, CTokenizer& tokens) {
  const std::array<CDeclarationScope, 2> scopes = {{{"share", &share, 167}, {"play", &play, 169}}};
  static constexpr CDeclarationRules kRules{
      kShareDeclarationsFileId, 700, 88, 104, 109, 123, 126, 129, 142, 154, 158, 160, 164, 173};
  ParseDeclarations(tokens, scopes, kRules);
}

void CShareDeclarations::Clear() {
  share_.Clear();
  play_.Clear();
}

void CShareDeclarations::Load(const CPath& path) {
  // Both sets are emptied first because the parser rejects a name that is already in either of
  // them, so a second load would fail on its own earlier names.
  Clear();
  const std::string text = LoadDefinitionText(path, kShareDeclarationsFileId, 54);
  try {
    CScriptLexer lexer(text, true);
    ParseShareDeclarations(share_, play_, lexer);
  } catch (const CException&) {
    RaiseScriptError(kShareDeclarationsFileId, 72);
  }
}
