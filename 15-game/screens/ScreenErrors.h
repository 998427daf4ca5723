#pragma once

#include <cstdint>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"

// Source-file ids of the fatal and save-error boxes of the screens.
inline constexpr int kScreenFileId = 38167;
inline constexpr int kGameFunctionFileId = 38169;

// Writes one file: the writer's own report, if any, names this site; a failure it did not report is reported
// here, so a failure shows one box. The writer's code.
template <typename Write>
int SaveUserFile(const CPath& path, int line, Write write, int fileId = kScreenFileId) {
  CSaveErrorSite site(fileId, line);
  const int result = write(path);
  if (result != 0 && !site.WasReported()) {
    ReportSaveError(fileId, line, static_cast<std::uint32_t>(result), path);
  }
  return result;
}
