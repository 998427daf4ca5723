/*
 * Builds resource paths from a base folder and a name, reads a quoted script path from a page
 * against the compiler's base path, and tells file names from other names.
 */
#include "game/adventure/compiler/AdvPaths.h"

#include "base/errors/ErrorReport.h"
#include "base/path/PathText.h"
#include "base/text/LineLexer.h"
#include "base/text/SjisString.h"
#include "game/adventure/compiler/AdvErrors.h"
#include "game/adventure/compiler/CAdvCompiler.h"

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

// A dot anywhere counts, even as the first character, since position 0 passes the test too.
bool IsFileName(const std::string& name) { return FindChar('.', name) >= 0; }
