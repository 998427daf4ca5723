/*
 * Works out where the user's data, documents and saved games belong. A root set by a test comes
 * first, then the temporary folder of a headless run, and otherwise the XDG variables and the
 * user-dirs file, with fallbacks under the home folder. The helpers pass an empty string along
 * when no home is known, and GetSpecialFolderPath turns that into nullopt. Of these queries only
 * SavedGames on the real paths creates folders.
 */
#include "01-platform/SpecialFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "01-platform/FileSystem.h"
#include "01-platform/HeadlessRun.h"

namespace platform {

namespace {

std::optional<std::string> gRoot;

// An unset variable and an empty one look the same to the callers.
std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) {
    return home;
  }
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  // The call also returns 0 when the user has no entry, leaving found null, so both are checked.
  // pw_dir points into the local buffer; returning it as a string copies it in time.
  if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

std::string WithoutTrailingSlash(std::string path) {
  // The size check keeps a lone "/" intact.
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under the home folder.
std::string XdgFolder(const char* variable, const char* underHome) {
  const std::string value = EnvOrEmpty(variable);
  // A relative value is ignored, as the XDG rules ask.
  if (!value.empty() && value[0] == '/') {
    return WithoutTrailingSlash(value);
  }
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/" + underHome;
}

// XDG_DOCUMENTS_DIR="$HOME/..." (or an absolute path) of user-dirs.dirs.
std::string DocumentsFolder() {
  const std::string home = HomeFolder();
  const std::string configHome = XdgFolder("XDG_CONFIG_HOME", ".config");
  // Only a regular file is read: a FIFO in its place would hold the program for good.
  std::istringstream dirs(ReadRegularHostFile(configHome + "/user-dirs.dirs").value_or(std::string()));
  std::string line;
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  while (std::getline(dirs, line)) {
    if (!line.starts_with(kKey)) {
      continue;
    }
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // With the home folder /home/u, "$HOME/Papers" becomes /home/u/Papers. Without a home the
    // value is emptied, and the search goes on to later lines and then the fallback.
    if (value.starts_with("$HOME")) {
      value = home.empty() ? std::string() : home + value.substr(5);
    }
    if (!value.empty() && value[0] == '/') {
      return WithoutTrailingSlash(value);
    }
  }
  return home.empty() ? std::string() : home + "/Documents";
}

// The folder and its missing parents, as the known-folder call creates Saved Games.
bool MakeFolderTree(const std::string& path) {
  // The search starts at 1 to skip the root slash: /a/b makes /a, then, with no slash left, the
  // whole path.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      return false;
    }
    if (slash == std::string::npos) {
      break;
    }
  }
  // mkdir reports EEXIST for a plain file as well, so the end result must be seen to be a folder.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HeadlessRoot() {
  std::string temp = EnvOrEmpty("TMPDIR");
  if (temp.empty() || temp[0] != '/') {
    temp = "/tmp";
  }
  // The user id keeps headless runs of different users apart in a shared temporary folder.
  return WithoutTrailingSlash(temp) + "/moonquill-headless-" + std::to_string(getuid());
}

}  // namespace

std::optional<std::string> GetSpecialFolderPath(SpecialFolder folder) {
  if (gRoot || IsHeadlessRun()) {
    // Folders of a pretend user: named, never created by the query.
    const std::string root = gRoot ? WithoutTrailingSlash(*gRoot) : HeadlessRoot();
    switch (folder) {
      case SpecialFolder::ApplicationData:
        return root + "/AppData";
      case SpecialFolder::Documents:
        return root + "/Documents";
      case SpecialFolder::SavedGames:
        return root + "/SavedGames";
    }
    return std::nullopt;
  }
  std::string path;
  switch (folder) {
    case SpecialFolder::ApplicationData:
      path = XdgFolder("XDG_DATA_HOME", ".local/share");
      break;
    case SpecialFolder::Documents:
      path = DocumentsFolder();
      break;
    case SpecialFolder::SavedGames:
      path = XdgFolder("XDG_DATA_HOME", ".local/share");
      // Checked before appending, or an unknown home would yield "/games" at the root of the file
      // system.
      if (path.empty()) {
        return std::nullopt;
      }
      path += "/games";
      if (!MakeFolderTree(path)) {
        return std::nullopt;
      }
      break;
  }
  if (path.empty()) {
    return std::nullopt;
  }
  return path;
}

void OverrideSpecialFolderRoot(std::optional<std::string> root) { gRoot = std::move(root); }

}  // namespace platform
