/*
 * Looks up one value in a per-user INI text. SettingsStoreFolder picks the folder, and
 * ReadSettingString reads and scans the file afresh on each call, so edits show up without a
 * restart. Key and name are converted to UTF-8 once, compared with each line, and the value found
 * is converted back to the engine's code page.
 */
#include "01-platform/SettingsStore.h"

#include <cstdlib>
#include <sstream>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/HeadlessRun.h"

namespace platform {

namespace {

std::optional<std::string> gFolder;

// Folds only ASCII letters. Bytes of multi-byte UTF-8 characters are all 0x80 or above, so they
// compare exactly.
bool EqualsCaseBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) {
      return false;
    }
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  // The carriage return is dropped so that files with CRLF line ends read the same.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Key paths compare without leading or trailing separators.
std::string_view TrimSeparators(std::string_view path) {
  while (!path.empty() && path.front() == '\\') {
    path.remove_prefix(1);
  }
  while (!path.empty() && path.back() == '\\') {
    path.remove_suffix(1);
  }
  return path;
}

}  // namespace

// An override wins even in a headless run, which otherwise stops before the environment is read. A
// relative XDG_CONFIG_HOME is ignored and HOME is tried next.
std::string SettingsStoreFolder() {
  if (gFolder) {
    return *gFolder;
  }
  if (IsHeadlessRun()) {
    return {};
  }
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && configHome[0] == '/') {
    return std::string(configHome) + "/moonquill";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.config/moonquill";
  }
  return {};
}

std::optional<std::string> ReadSettingString(std::string_view keyPath, std::string_view valueName) {
  const std::string folder = SettingsStoreFolder();
  if (folder.empty()) {
    return std::nullopt;
  }
  // The file is the user's own text in UTF-8; the engine asks in its code page.
  const std::optional<std::string> key = Cp932ToUtf8Checked(TrimSeparators(keyPath));
  const std::optional<std::string> name = Cp932ToUtf8Checked(valueName);
  if (!key || !name) {
    return std::nullopt;
  }
  // Only a regular file is read: a FIFO in its place would hold the program for good.
  std::istringstream file(ReadRegularHostFile(folder + "/settings.ini").value_or(std::string()));
  std::string line;
  bool inKey = false;
  while (std::getline(file, line)) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == ';' || text.front() == '#') {
      continue;
    }
    if (text.front() == '[') {
      // Each header line decides afresh whether the section matches, so a key split over several
      // sections is searched in all of them. A header without its closing bracket ends the current
      // section and matches nothing.
      inKey = text.back() == ']' && EqualsCaseBlind(TrimSeparators(Trim(text.substr(1, text.size() - 2))), *key);
      continue;
    }
    const std::size_t equals = text.find('=');
    // Only the first '=' separates: "a=b=c" gives name "a" and value "b=c". The first matching
    // line settles the result, even when its value cannot be converted.
    if (inKey && equals != std::string_view::npos && EqualsCaseBlind(Trim(text.substr(0, equals)), *name)) {
      return Utf8ToCp932Checked(Trim(text.substr(equals + 1)));
    }
  }
  return std::nullopt;
}

void OverrideSettingsStoreFolder(std::optional<std::string> folder) { gFolder = std::move(folder); }

}  // namespace platform
