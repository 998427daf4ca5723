/*
 * Tests for files and folders and creates folders, one level or a whole chain. The tests read
 * either the attributes or a directory search on the full path. CreateFolderTree works from the
 * deepest folder up: it calls itself for the parent, then lets CreateFolder make the last level.
 */
#include "02-base/fs/Folders.h"

#include <string>

#include "02-base/fs/FileCompat.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/text/SjisString.h"

namespace {

// The text without a final single-byte '\'.
std::string WithoutFinalBackslash(std::string text) {
  // Compares a whole character, since the second byte of a Shift-JIS character can also be 0x5C.
  if (GetLastChar(text) == "\\") {
    text.pop_back();
  }
  return text;
}

}  // namespace

int CreateFolder(const CPath& path) {
  // A file of that name also gives 0; CreateFolderTree rules that out beforehand.
  if (platform::FindFirstEntry(path.GetFullPath())) {
    return 0;
  }
  return CreateDirectoryCompat(path) != 0 ? 0 : 1;
}

int CreateFolderTree(const CPath& path) {
  if (path.IsRoot()) {
    return 5;
  }
  const CPath folder(WithoutFinalBackslash(path.GetFullPath()));
  if (IsFolder(folder)) {
    return 0;
  }
  if (!path.GetText().empty()) {
    const std::uint32_t attributes = GetFileAttributesCompat(folder);
    if (attributes != platform::INVALID_FILE_ATTRIBUTES && (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return 1;
    }
  }
  std::string parentText = folder.GetFullPath();
  const int strip = StripLastPathPart(parentText);
  if (strip == kStripNothingToStrip) {
    return 2;
  }
  if (strip != kStripOk) {
    return 3;
  }
  const CPath parent(parentText);
  // A root ends the recursion. For a\b\c with only a present, the inner call makes a\b and then c
  // is made here. Whatever code the parent gave becomes 4.
  if (!parent.IsRoot() && CreateFolderTree(parent) != 0) {
    return 4;
  }
  return CreateFolder(folder);
}

bool IsFolder(const CPath& path) {
  if (path.GetFullPath().empty()) {
    return false;
  }
  const std::uint32_t attributes = platform::GetFileAttributes(path.GetFullPath());
  return attributes != platform::INVALID_FILE_ATTRIBUTES && (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const CPath& path) {
  if (path.GetFullPath().empty()) {
    return false;
  }
  const std::uint32_t attributes = platform::GetFileAttributes(path.GetFullPath());
  return attributes != platform::INVALID_FILE_ATTRIBUTES && (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const CPath& path) {
  if (path.GetText().empty()) {
    return false;
  }
  if (path.IsRoot()) {
    std::string pattern = path.GetFullPath();
    if (GetLastChar(pattern) != "\\") {
      pattern += '\\';
    }
    return FileExists(CPath(pattern + "*"));
  }
  return IsFolder(CPath(WithoutFinalBackslash(path.GetFullPath())));
}

bool FileExists(const CPath& path) {
  return !path.GetFullPath().empty() && platform::FindFirstEntry(path.GetFullPath());
}
