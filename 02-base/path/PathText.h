#pragma once

#include <string>

// Pure text operations on file names: Windows paths held as Shift-JIS byte strings. A lead byte (0x81-0x9F,
// 0xE0-0xFC) and the byte after it form one character and are never taken for a separator, a dot or a colon. Case
// folding touches A-Z only. '\' separates the absolute and resolved forms; GetFolderPart, GetFileName and
// StripLastPathPart accept '/' too. Relative paths start at the base folder (ProgramFolder.h).

// True when file names go to the system in their wide (UTF-16) form; always so on this platform.
bool IsUnicodeOs();
// The rule for a reported system version: platform id 3 or more, or 2 (NT) from major version 5.
bool IsUnicodeOsVersion(int platformId, int majorVersion);

// Shift-JIS <-> UTF-16; characters the code page lacks become '?'.
std::u16string ToWide(const std::string& text);
std::string ToNarrow(const std::u16string& text);

void ToLowerSJIS(std::string& text);
void ToBackslashes(std::string& text);
void ToForwardSlashes(std::string& text);

// The absolute form against the base folder; "." and ".." stay.
std::string MakeAbsolutePath(std::string path);
// The path taken relative to the folder, dots resolved; drive and network paths come back as they are.
std::string CombinePath(const std::string& folder, const std::string& path);

// Codes of ResolveDots and GetPathDepth.
enum PathScanResult : int {
  kPathOk = 0,
  kPathEmpty = 1,
  kPathDriveOnly = 2,       // the text ends at the drive's ':'
  kPathDriveNotRooted = 3,  // the ':' is not followed by '\'
  kPathAboveTop = 4,        // a ".." above the top (GetPathDepth)
  kPathNegativeDepth = 5,   // fewer components than a network root needs (GetPathDepth)
};

// 0 with the resolved text, else a code and an empty result.
int ResolveDots(const std::string& path, std::string& result);
// The path relative to the base folder, or its absolute form when they share no folder.
std::string MakeRelativePath(const std::string& path);
// Number of folders below the root; written whenever the scan completes (codes 0 and 5).
int GetPathDepth(const std::string& path, int& depth);

// Codes of StripLastPathPart.
enum StripPathResult : int {
  kStripOk = 0,
  kStripEmpty = 1,
  kStripNetworkPrefixOnly = 2,
  kStripCutServerName = 3,  // the text ends inside a double-byte character of the server name
  kStripCutCharacter = 4,   // the text ends inside a double-byte character
  kStripNothingToStrip = 5,
};

// The parent-folder step: removes the last name (a final separator stays; a trailing folder goes with its own).
int StripLastPathPart(std::string& path);

std::string GetFolderPart(const std::string& path);
std::string GetFileName(const std::string& path);
std::string GetDrivePart(const std::string& path);
std::string GetFileTitle(const std::string& path);
std::string GetExtension(const std::string& path);
std::string RemoveExtension(const std::string& text);
