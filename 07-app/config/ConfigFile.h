#pragma once

#include <cstdint>
#include <string>

class CPath;

// The file side of the settings files.

// "Config.ini", "VPConfig.ini" and "VPKeyMap.dat" hold a few kilobytes. A larger file is not read whole at start: it
// cannot be loaded, and the caller treats it so (the reset offer for "Config.ini").
inline constexpr std::uint32_t kLargestSettingsFile = 1u << 20;

// The whole file (disk, then the folder's pack) as text: 0 ok, otherwise the loader's code (also for a file on disk
// larger than kLargestSettingsFile).
int LoadConfigText(const CPath& path, std::string& text);

// Replaces the file with the text through the atomic writer. On failure the old file stays as it was and the
// failure is shown in the "Save Error" box with the caller's code place: 1 the file cannot be created or opened,
// 2 writing failed, 3 closing failed; 0 written.
int SaveConfigText(const CPath& path, const std::string& text, int sourceId, int line);
