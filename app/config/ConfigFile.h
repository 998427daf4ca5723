#pragma once

#include <string>

class CPath;

// The file side of the settings texts.

// The whole file (disk, then the folder's pack) as text: 0 ok, otherwise the loader's code.
int LoadConfigText(const CPath& path, std::string& text);

// Replaces the file with the text through the atomic writer. On failure the old file stays as it was and the
// failure is shown in the "Save Error" box with the caller's code place: 1 the file cannot be created or opened,
// 2 writing failed, 3 closing failed; 0 written.
int SaveConfigText(const CPath& path, const std::string& text, int sourceId, int line);
