#include "02-base/misc/NamePath.h"

#include <algorithm>
#include <cstring>

#include "02-base/text/SjisString.h"

namespace {

constexpr std::size_t kNone = std::string::npos;

// The position of the first or the last one-byte '/', or kNone.
std::size_t FindSlash(const std::string& text, bool last) {
  std::size_t found = kNone;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    if (text[pos] == '/') {
      found = pos;
      if (!last) {
        break;
      }
    }
  }
  return found;
}

// Splits at the first or the last '/'. Without one, the whole path is the head (first) or the rest (last).
void SplitAtSlash(const std::string& path, bool last, std::string& head, std::string& rest) {
  const std::size_t slash = FindSlash(path, last);
  // Read everything before writing: head or rest may be path itself.
  std::string first = slash != kNone ? path.substr(0, slash) : last ? std::string() : path;
  std::string second = slash != kNone ? path.substr(slash + 1) : last ? path : std::string();
  head = std::move(first);
  rest = std::move(second);
}

bool SameChar(const std::string& a, std::size_t posA, const std::string& b, std::size_t posB) {
  const std::size_t length = CharLengthAt(a, posA);
  return length == CharLengthAt(b, posB) && std::memcmp(a.data() + posA, b.data() + posB, length) == 0;
}

}  // namespace

bool IsPathUnder(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0) {
    return false;
  }
  return path.size() == folder.size() || path[folder.size()] == '/';
}

void SplitFirstPathPart(const std::string& path, std::string& head, std::string& rest) {
  SplitAtSlash(path, false, head, rest);
}

void SplitLastPathPart(const std::string& path, std::string& head, std::string& rest) {
  SplitAtSlash(path, true, head, rest);
}

std::string MakeRelativePathBetween(const std::string& from, const std::string& to) {
  const std::size_t common = std::min(from.size(), to.size());
  std::size_t pos = 0;
  std::size_t lastSlash = kNone;
  while (pos < common) {
    const std::size_t length = CharLengthAt(from, pos);
    if (pos + length > common || !SameChar(from, pos, to, pos)) {
      break;
    }
    if (from[pos] == '/') {
      lastSlash = pos;
    }
    pos += length;
  }
  std::string result;
  for (std::size_t i = pos; i < from.size(); i += CharLengthAt(from, i)) {
    if (from[i] == '/') {
      result += "../";
    }
  }
  result.append(to, lastSlash == kNone ? 0 : lastSlash + 1);
  return result;
}

bool MatchWildcard(const std::string& pattern, const std::string& name) {
  if (pattern.empty() || name.empty()) {
    return false;
  }
  std::size_t p = 0;
  std::size_t s = 0;
  std::size_t starP = kNone;  // pattern position just after the last star
  std::size_t starS = 0;      // name position that star was last tried at
  while (s < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      while (p < pattern.size() && pattern[p] == '*') {
        ++p;
      }
      if (p == pattern.size()) {
        return true;
      }
      starP = p;
      starS = s;
      continue;
    }
    if (p < pattern.size() && SameChar(pattern, p, name, s)) {
      p += CharLengthAt(pattern, p);
      s += CharLengthAt(name, s);
      continue;
    }
    if (starP == kNone) {
      return false;
    }
    // Let the star take one more character and try again from there.
    starS += CharLengthAt(name, starS);
    s = starS;
    p = starP;
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}
