/*
 * Builds resource paths by joining a name from a script to a base folder; ReadScriptPath first
 * takes the quoted text from the lexer and raises a syntax error if that fails.
 */
#include "15-game/adventure/compiler/AdvPaths.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/PathText.h"
#include "02-base/text/LineLexer.h"
#include "02-base/text/SjisString.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"

CPath MakeResourcePath(const std::string& baseFolder, const std::string& name) {
  return CPath(CombinePath(baseFolder, name));
}

CPath ReadScriptPath(CLineLexer& lexer, const CAdvCompiler& compiler) {
  std::string text;
  if (lexer.ReadString(text) != kLexOk) {
    RaiseSintaxError(kAdvCompilerFileId, 1402);
  }
  return MakeResourcePath(compiler.GetBasePath(), text);
}

// FindChar gives an index, so a dot in first place, at 0, counts too.
bool IsFileName(const std::string& name) { return FindChar('.', name) >= 0; }
