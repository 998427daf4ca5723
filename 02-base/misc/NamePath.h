#pragma once

#include <string>

// Text functions over '/'-separated node names with '*' patterns. Only a one-byte '/' separates: the walks step
// over two-byte Shift-JIS characters as units. Comparisons are exact and case-sensitive.

// False for an empty folder; true when path is folder itself or lies below it (folder, then '/').
bool IsPathUnder(const std::string& folder, const std::string& path);

// At the first '/': head before it, rest after it; without '/': head is the whole path and rest is empty.
void SplitFirstPathPart(const std::string& path, std::string& head, std::string& rest);

// At the last '/': head before it, rest after it; without '/': head is empty and rest is the whole path.
void SplitLastPathPart(const std::string& path, std::string& head, std::string& rest);

// The path that leads from the item named by from to to: one "../" for each '/' of from after the common part,
// then to after the last '/' of the common part. From "bg/a/x" to "bg/b/y" gives "../b/y"; from "bg/a" to
// "bg/a/c" gives "a/c".
std::string MakeRelativePathBetween(const std::string& from, const std::string& to);

// True when name matches pattern, '*' standing for any run of characters (none included); every other character
// matches itself, a two-byte character as a whole. An empty pattern or name never matches.
bool MatchWildcard(const std::string& pattern, const std::string& name);
