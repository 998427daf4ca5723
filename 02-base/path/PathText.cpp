/*
 * Handles paths as code page 932 text: slash and case conversion, absolute and relative forms, "."
 * and ".." parts, depth, and splitting into folder, name and extension. Scans step by whole
 * characters, since the second byte of a double-byte character can equal '\' or a letter.
 * MakeAbsolutePath supplies the base folder and underlies MakeRelativePath and GetDrivePart, while
 * FindPrefix and NextPart give ResolveDots and GetPathDepth one reading of roots and components.
 */
#include "02-base/path/PathText.h"

#include <vector>

#include "01-platform/CodePage.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/text/SjisString.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// True when the text's last character is a single-byte '\' (not the trail byte of a double-byte character).
bool EndsWithBackslash(const std::string& text) {
  // Overwritten at each character, so the final one decides. The bytes 95 5C form one character
  // and give false, though the last byte equals '\'.
  bool last = false;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    last = CharLengthAt(text, pos) == 1 && text[pos] == '\\';
  }
  return last;
}

// Index of the last single-byte '\' or '/', or npos.
std::size_t FindLastSeparator(const std::string& text) {
  // The scan runs from the front to the end because, going backwards, a '\' byte could not be told
  // from a trail byte.
  std::size_t found = std::string::npos;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    if (CharLengthAt(text, pos) == 1 && IsSeparator(text[pos])) {
      found = pos;
    }
  }
  return found;
}

// The drive prefix (up to and including the first ':') of an absolute text; empty for a network path.
std::string DrivePrefix(const std::string& absolute) {
  if (absolute.size() >= 2 && absolute[0] == '\\' && absolute[1] == '\\') {
    return {};
  }
  const int colon = FindChar(':', absolute);
  return colon < 0 ? std::string() : absolute.substr(0, static_cast<std::size_t>(colon) + 1);
}

// Where the components of a backslash path start, and how many of them ".." may not remove.
struct PathPrefix {
  int code = kPathOk;
  std::size_t length = 0;
  int protectedCount = 0;
  bool relative = false;
};

// Expects separators already turned into '\'. "C:\a" gives length 3, "C:" and "C:a" give error
// codes, and a text with neither root nor colon is relative.
PathPrefix FindPrefix(const std::string& s) {
  PathPrefix prefix;
  if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\') {
    prefix.length = 2;
    // Server and share: in "\\srv\share\a" the first two components make up the root, so ".." must
    // not remove them.
    prefix.protectedCount = 2;
  } else if (!s.empty() && s[0] == '\\') {
    prefix.length = 1;
  } else if (const int colon = FindChar(':', s); colon >= 0) {
    const std::size_t after = static_cast<std::size_t>(colon) + 1;
    if (after == s.size()) {
      prefix.code = kPathDriveOnly;
    } else if (s[after] != '\\') {
      prefix.code = kPathDriveNotRooted;
    } else {
      prefix.length = after + 1;
    }
  } else {
    prefix.relative = true;
  }
  return prefix;
}

// One step of the component scan shared by ResolveDots and GetPathDepth.
enum class PartKind { kNone, kName, kParent };

// Reads the next part at pos: separators and "." parts are skipped, ".." is the parent, anything else is a name
// that runs to the next '\'. A name that begins with a dot keeps it: on Linux such folders (".local", ".config")
// are where the desktop keeps user data, and dropping the dot would put saves in another folder.
PartKind NextPart(const std::string& s, std::size_t& pos, std::string& name) {
  // A dot part counts as "." or ".." just when a '\' or the end follows; ".local" and "..."
  // therefore fall through to the name branch.
  const auto atEnd = [&s](std::size_t at) { return at >= s.size() || s[at] == '\\'; };
  while (pos < s.size()) {
    if (s[pos] == '\\') {
      ++pos;
      continue;
    }
    if (s[pos] == '.' && atEnd(pos + 1)) {
      ++pos;
      continue;
    }
    if (s[pos] == '.' && pos + 1 < s.size() && s[pos + 1] == '.' && atEnd(pos + 2)) {
      pos += 2;
      return PartKind::kParent;
    }
    const std::size_t start = pos;
    // Stepping by character keeps a trail byte equal to '\' from cutting the name in two. pos
    // stops on the separator, which the next call skips.
    while (pos < s.size() && !(CharLengthAt(s, pos) == 1 && s[pos] == '\\')) {
      pos += CharLengthAt(s, pos);
    }
    name = s.substr(start, pos - start);
    return PartKind::kName;
  }
  return PartKind::kNone;
}

}  // namespace

bool IsUnicodeOsVersion(int platformId, int majorVersion) {
  return platformId >= 3 || (platformId == 2 && majorVersion >= 5);
}

bool IsUnicodeOs() { return true; }

std::u16string ToWide(const std::string& text) { return platform::Cp932ToUtf16(text); }

std::string ToNarrow(const std::u16string& text) { return platform::Utf16ToCp932(text); }

void ToLowerSJIS(std::string& text) {
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    // Double-byte letters are left alone, so full-width capitals stay distinct from their small
    // forms.
    if (CharLengthAt(text, pos) == 1 && text[pos] >= 'A' && text[pos] <= 'Z') {
      text[pos] = static_cast<char>(text[pos] - 'A' + 'a');
    }
  }
}

void ToBackslashes(std::string& text) {
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    if (CharLengthAt(text, pos) == 1 && text[pos] == '/') {
      text[pos] = '\\';
    }
  }
}

void ToForwardSlashes(std::string& text) {
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    if (CharLengthAt(text, pos) == 1 && text[pos] == '\\') {
      text[pos] = '/';
    }
  }
}

// With the base "C:\game\", "a\b.txt" becomes "C:\game\a\b.txt", "D:x" becomes "D:\x" and "\x"
// becomes "C:\x". Dot parts stay unresolved, and an empty text stays empty, which CPath's caches
// count on.
std::string MakeAbsolutePath(std::string path) {
  ToBackslashes(path);
  if (path.empty()) {
    return path;
  }
  if (path[0] != '\\') {
    const int colon = FindChar(':', path);
    if (colon < 0) {
      // Joined without adding a separator, so the base folder has to end with one.
      return GetBaseDirectory() + path;
    }
    const std::size_t after = static_cast<std::size_t>(colon) + 1;
    if (after == path.size()) {
      return path + '\\';
    }
    if (path[after] != '\\') {
      path.insert(after, 1, '\\');
    }
    return path;
  }
  if (path.size() >= 2 && path[1] == '\\') {
    return path;
  }
  // When the base is a network path the prefix is empty and the text keeps its single leading '\'.
  return DrivePrefix(GetBaseDirectory()) + path;
}

std::string CombinePath(const std::string& folder, const std::string& path) {
  std::string t = path;
  ToBackslashes(t);
  if (folder.empty()) {
    return t;
  }
  if (t.empty()) {
    // An empty path gives an empty result, not the folder.
    return {};
  }
  // A network path or one with a drive stands by itself: the folder is ignored and dot parts are
  // not resolved.
  if ((t.size() >= 2 && t[0] == '\\' && t[1] == '\\') || FindChar(':', t) >= 0) {
    return t;
  }
  if (!path.empty() && path[0] == '\\') {
    return t;
  }
  std::string joined = folder;
  if (!EndsWithBackslash(joined)) {
    joined += '\\';
  }
  joined += t;
  std::string result;
  // The code is not passed on: if the joined text cannot be resolved, as with the folder "C:x",
  // the caller gets an empty string.
  ResolveDots(joined, result);
  return result;
}

int ResolveDots(const std::string& path, std::string& result) {
  // Cleared before path is copied, so the two arguments must not be the same string.
  result.clear();
  std::string s = path;
  ToBackslashes(s);
  if (s.empty()) {
    return kPathEmpty;
  }
  // Noted now because splitting into parts loses a final separator.
  const bool endsWithSeparator = EndsWithBackslash(s);
  const PathPrefix prefix = FindPrefix(s);
  if (prefix.code != kPathOk) {
    return prefix.code;
  }
  std::vector<std::string> parts;
  std::vector<bool> keptParent;  // true for a ".." kept at the front of a relative path
  std::size_t pos = prefix.length;
  std::string name;
  // In "a\..\..\b" the first ".." removes "a", the second finds nothing to remove and is kept, and
  // the result is "..\b". Under a root such a ".." is dropped: "C:\..\b" gives "C:\b".
  for (PartKind kind; (kind = NextPart(s, pos, name)) != PartKind::kNone;) {
    if (kind == PartKind::kName) {
      parts.push_back(name);
      keptParent.push_back(false);
    } else if (static_cast<int>(parts.size()) > prefix.protectedCount && !keptParent.back()) {
      parts.pop_back();
      keptParent.pop_back();
    } else if (prefix.relative) {
      parts.emplace_back("..");
      keptParent.push_back(true);
    }
  }
  result = s.substr(0, prefix.length);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      result += '\\';
    }
    result += parts[i];
  }
  if (endsWithSeparator && !EndsWithBackslash(result)) {
    result += '\\';
  }
  return kPathOk;
}

// With the base "C:\game\", "C:\save\a.dat" agrees up to the '\' at index 2. One separator is left
// in the base, so the result is "..\" followed by "save\a.dat".
std::string MakeRelativePath(const std::string& path) {
  const std::string& base = GetBaseDirectory();
  const std::string full = MakeAbsolutePath(path);
  const std::size_t n = std::min(base.size(), full.size());
  std::size_t pos = 0;
  int commonSeparators = 0;
  std::size_t lastSeparator = std::string::npos;
  while (pos < n) {
    const unsigned char c = static_cast<unsigned char>(base[pos]);
    if (IsLeadByte(c)) {
      // Both bytes must match exactly; folding case here could make two different characters equal
      // when their trail bytes look like letters.
      if (base[pos] != full[pos] || (pos + 1 < n && base[pos + 1] != full[pos + 1])) {
        break;
      }
      pos += 2;
      continue;
    }
    const auto fold = [](char x) { return x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x; };
    if (fold(base[pos]) != fold(full[pos])) {
      break;
    }
    if (base[pos] == '\\') {
      ++commonSeparators;
      // The result is cut here and not at the first difference, which may lie inside a component:
      // "C:\game\" and "C:\games\a" first differ at index 7, yet the answer is "..\games\a".
      lastSeparator = pos;
    }
    ++pos;
  }
  // Nothing in common up to a separator, as with another drive: no relative form exists, so the
  // absolute one is returned.
  if (lastSeparator == std::string::npos) {
    return full;
  }
  // A network root such as "\\srv\share\" holds four separators. With fewer in common the shares
  // differ, and ".." cannot lead from one to another.
  if (base.size() >= 2 && base[0] == '\\' && base[1] == '\\' && lastSeparator >= 2 && commonSeparators < 4) {
    return full;
  }
  int up = 0;
  for (std::size_t i = std::min(pos, base.size()); i < base.size(); i += CharLengthAt(base, i)) {
    if (CharLengthAt(base, i) == 1 && base[i] == '\\') {
      ++up;
    }
  }
  std::string result;
  for (int i = 0; i < up; ++i) {
    result += "..\\";
  }
  return result + full.substr(lastSeparator + 1);
}

// Counts the components below the root: "C:\a\..\b" has depth 1. Unlike ResolveDots, it treats a
// ".." above the top as an error. It also expects '\' separators, and depth is left unset on the
// early error returns.
int GetPathDepth(const std::string& path, int& depth) {
  if (path.empty()) {
    return kPathEmpty;
  }
  const PathPrefix prefix = FindPrefix(path);
  if (prefix.code != kPathOk) {
    return prefix.code;
  }
  int count = 0;
  std::size_t pos = prefix.length;
  std::string name;
  for (PartKind kind; (kind = NextPart(path, pos, name)) != PartKind::kNone;) {
    if (kind == PartKind::kName) {
      ++count;
    } else if (count <= prefix.protectedCount) {
      return kPathAboveTop;
    } else {
      --count;
    }
  }
  // Server and share do not count, so "\\srv\share" has depth 0 and "\\srv" alone comes to -1, an
  // error.
  depth = count - prefix.protectedCount;
  return depth < 0 ? kPathNegativeDepth : kPathOk;
}

// Cuts the last component in place and keeps the separator before it: "C:\a\b" becomes "C:\a\",
// and that becomes "C:\". On an error code the path is unchanged.
int StripLastPathPart(std::string& path) {
  if (path.empty()) {
    return kStripEmpty;
  }
  const std::size_t n = path.size();
  std::size_t pos = 0;
  if (n >= 2 && ((path[0] == '\\' && path[1] == '\\') || (path[0] == '/' && path[1] == '/'))) {
    pos = 2;
    if (pos >= n) {
      return kStripNetworkPrefixOnly;
    }
    // Skips the server name with its separator, so they cannot be stripped: "\\srv\share\" then
    // shows one separator, at its end, and yields kStripNothingToStrip.
    while (pos < n) {
      if (IsLeadByte(static_cast<unsigned char>(path[pos]))) {
        if (pos + 1 >= n) {
          return kStripCutServerName;
        }
        pos += 2;
      } else if (IsSeparator(path[pos++])) {
        break;
      }
    }
  }
  std::size_t last = std::string::npos;
  std::size_t before = std::string::npos;
  while (pos < n) {
    if (IsLeadByte(static_cast<unsigned char>(path[pos]))) {
      if (pos + 1 >= n) {
        return kStripCutCharacter;
      }
      pos += 2;
      continue;
    }
    if (IsSeparator(path[pos])) {
      // The separator before the last is kept for paths that end in one, where the last merely
      // closes the component to remove.
      before = last;
      last = pos;
    }
    ++pos;
  }
  if (last != std::string::npos && last == n - 1) {
    if (before == std::string::npos) {
      return kStripNothingToStrip;
    }
    path.resize(before + 1);
  } else if (last == std::string::npos) {
    // A text without a separator after any server name loses nothing and gains a final one: "C:"
    // becomes "C:\".
    path += '\\';
  } else {
    path.resize(last + 1);
  }
  return kStripOk;
}

// The separator is dropped too, so "C:\a.txt" gives "C:". A text without one comes back whole,
// here and from GetFileName.
std::string GetFolderPart(const std::string& path) {
  const std::size_t separator = FindLastSeparator(path);
  return separator == std::string::npos ? path : path.substr(0, separator);
}

std::string GetFileName(const std::string& path) {
  const std::size_t separator = FindLastSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string GetDrivePart(const std::string& path) { return DrivePrefix(MakeAbsolutePath(path)); }

std::string GetFileTitle(const std::string& path) { return RemoveExtension(GetFileName(path)); }

std::string GetExtension(const std::string& path) {
  // The folder is cut off first so that its dots do not count: "C:\v1.2\readme" has no extension.
  const std::string name = GetFileName(path);
  const int dot = FindLastChar(name, '.');
  if (dot < 0) {
    return {};
  }
  std::string extension = name.substr(static_cast<std::size_t>(dot) + 1);
  ToLowerSJIS(extension);
  return extension;
}

// Looks at the whole text, so "C:\v1.2\readme" would be cut to "C:\v1". Pass a bare file name, as
// GetFileTitle does.
std::string RemoveExtension(const std::string& text) {
  const int dot = FindLastChar(text, '.');
  return dot < 0 ? text : text.substr(0, static_cast<std::size_t>(dot));
}
