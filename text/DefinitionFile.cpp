/*
 * Loads a definition file as text and runs its parse, turning load failures and CException into
 * reports.
 */
#include "text/DefinitionFile.h"

#include "base/errors/CException.h"
#include "base/errors/ErrorReport.h"
#include "base/fs/CFile.h"
#include "platform/CodePage.h"

bool ReadDefinitionText(const CPath& path, std::string& text, int fileId, int line) {
  CFile file;
  const int result = file.Load(path, false);
  if (result != 0) {
    // The caller's text is left untouched on this path.
    ReportLoadError(fileId, line, static_cast<std::uint32_t>(result));
    return false;
  }
  text.assign(reinterpret_cast<const char*>(file.GetContent()), file.GetSize());
  return true;
}

void RunDefinitionParse(int fileId, int line, const std::function<void()>& parse) {
  try {
    parse();
  } catch (const CException&) {
    // Converted once, at the first failure; exceptions outside CException pass through.
    static const std::string message = platform::Utf8ToCp932("スクリプト処理中に不正な処理を行いました");
    RaiseFatalError(message, fileId, line, 0, "Script Error");
  }
}
