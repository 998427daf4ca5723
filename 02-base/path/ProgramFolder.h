#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "02-base/startup/CGlobalInit.h"

class CPath;

// The program-wide folders that relative paths start from. Texts are engine paths (Shift-JIS, Windows form).

// Full path of the running program file, found once. When the system names no usable file, the player is asked
// for it; a refusal ends the process with exit code 1.
const std::string& GetProgramFilePath();
// Folder of the program file, with a final '\'.
const std::string& GetProgramDirectory();
// The folder relative paths start from; the program folder until set.
const std::string& GetBaseDirectory();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kProgramFolderTextsGlobal;
// Adds '\' unless the text ends in '\' or '/'.
void SetBaseDirectory(const std::string& folder);

// The program file's path into `path`; the number of characters, 0 on failure.
std::uint32_t GetModuleFileNameCompat(CPath& path);
// Attribute bits (01-platform/FileSystem.h), or INVALID_FILE_ATTRIBUTES when nothing of that name exists.
std::uint32_t GetFileAttributesCompat(const CPath& path);

// Tests: forget the found folders and the base folder; pretend the system reports this module path (nothing:
// ask the system again).
void ResetProgramFolderForTest();
void OverrideModuleFileNameForTest(std::optional<std::string> path);
