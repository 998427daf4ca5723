/*
 * Copies a definition file into a string and runs the caller's parse function over it, separating
 * load failures from parse failures.
 */
#include "06-text/DefinitionFile.h"

#include <string>

#include "01-platform/CodePage.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/text/ScriptLexer.h"

bool LoadDefinitionFile(const CPath& path, int fileId, int line, const std::function<void(CTokenizer&)>& parse) {
  CFile file;
  const int result = file.Load(path, false);
  if (result != 0) {
    ReportLoadError(fileId, line, static_cast<std::uint32_t>(result));
    return false;
  }
  // Sized by GetSize(), so the content needs no terminating zero.
  const std::string text(reinterpret_cast<const char*>(file.GetContent()), file.GetSize());
  try {
    CScriptLexer lexer(text, true);
    parse(lexer);
  } catch (const CException&) {
    // Static, so the conversion runs once, on the first failure.
    static const std::string message = platform::Utf8ToCp932("スクリプト処理中に不正な処理を行いました");
    RaiseFatalError(message, fileId, line, 0, "Script Error");
  }
  return true;
}
