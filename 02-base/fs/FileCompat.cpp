/*
 * Forwards each call to the platform layer with the full path of its path objects, turning
 * yes-or-no results into the integers callers expect.
 */
#include "02-base/fs/FileCompat.h"

#include "02-base/path/CPath.h"

// File names reach the system through the full form; the platform converts them to its own.

platform::FileHandle CreateFileCompat(const CPath& path, std::uint32_t access, std::uint32_t shareMode,
                                      std::uint32_t disposition, std::uint32_t flagsAndAttributes) {
  return platform::CreateFile(path.GetFullPath(), access, shareMode, disposition, flagsAndAttributes);
}

int CreateDirectoryCompat(const CPath& path) { return platform::CreateDirectory(path.GetFullPath()) ? 1 : 0; }

int CopyFileCompat(const CPath& destination, const CPath& source, bool failIfExists) {
  return platform::CopyFile(destination.GetFullPath(), source.GetFullPath(), failIfExists) ? 1 : 0;
}

// Success is 0 here, the reverse of the create, copy and delete wrappers, so the results cannot be
// tested alike.
int MoveFileCompat(const CPath& destination, const CPath& source) {
  return platform::MoveFile(destination.GetFullPath(), source.GetFullPath()) ? 0 : -1;
}

int DeleteFileCompat(const CPath& path) { return platform::DeleteFile(path.GetFullPath()) ? 1 : 0; }

// The caller owns the stream and must close it, for instance by holding it in a CFileStream.
std::FILE* OpenFileCompat(std::string_view mode, const CPath& path) {
  return platform::OpenFileStream(path.GetFullPath(), mode);
}
