/*
 * Moves text settings files between disk and memory. Loading caps the size and fills the caller's
 * string only on success; saving goes through the atomic writer and reports a failure before
 * returning its code.
 */
#include "07-app/config/ConfigFile.h"

#include <span>

#include "01-platform/AtomicFileWriter.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/path/CPath.h"

int LoadConfigText(const CPath& path, std::string& text) {
  CFile file;
  const int result = file.Load(path, true, kLargestSettingsFile);
  if (result != 0) {
    return result;
  }
  text.assign(reinterpret_cast<const char*>(file.GetContent()), file.GetSize());
  return 0;
}

int SaveConfigText(const CPath& path, const std::string& text, int sourceId, int line) {
  const platform::AtomicWriteOutcome outcome =
      platform::WriteFileAtomically(path.GetFullPath(), std::as_bytes(std::span(text.data(), text.size())));
  // The writer's outcome, as a number, is both the reported code and the return value.
  const int result = static_cast<int>(outcome.result);
  if (result != 0) {
    ReportSaveError(sourceId, line, static_cast<std::uint32_t>(result), path.GetFullPath());
  }
  return result;
}
