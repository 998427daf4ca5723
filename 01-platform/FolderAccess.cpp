/*
 * Climbs from the wanted folder towards the root and judges only the first path that stat can
 * reach.
 */
#include "01-platform/FolderAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "01-platform/FileSystem.h"

namespace platform {

bool CanCreateFolder(std::string_view enginePath) {
  const std::optional<std::string> host = ToHostPath(enginePath);
  if (!host || host->empty() || (*host)[0] != '/') {
    return false;
  }
  std::string path = *host;
  for (;;) {
    while (path.size() > 1 && path.back() == '/') {
      path.pop_back();
    }
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
      return S_ISDIR(info.st_mode) && access(path.c_str(), W_OK | X_OK) == 0;
    }
    if (path == "/") {
      return false;
    }
    // "/a/b" is cut to "/a"; a slash at index 0 keeps one character, so "/a" becomes "/" and the
    // climb ends there.
    const std::size_t slash = path.rfind('/');
    path.resize(slash == 0 ? 1 : slash);
  }
}

}  // namespace platform
