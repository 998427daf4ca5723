#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "01-platform/FileSystem.h"

class CPath;

// One wrapper per file-system call, taking the program's path objects. They report exactly what the system
// reports (errno as the system error) and show no box. Handles are closed with platform::CloseFile.

// Security attributes and template handles have no meaning here and are not taken.
platform::FileHandle CreateFileCompat(const CPath& path, std::uint32_t access, std::uint32_t shareMode,
                                      std::uint32_t disposition, std::uint32_t flagsAndAttributes);
// Nonzero on success.
int CreateDirectoryCompat(const CPath& path);
// Nonzero on success.
int CopyFileCompat(const CPath& destination, const CPath& source, bool failIfExists);
// 0 on success, -1 on failure (also when the destination exists).
int MoveFileCompat(const CPath& destination, const CPath& source);
// Nonzero on success.
int DeleteFileCompat(const CPath& path);
// A C stream (mode as for fopen, "t" allowed), or null.
std::FILE* OpenFileCompat(std::string_view mode, const CPath& path);
