/*
 * Gives the process exclusive hold of a name through flock on a file in a per-user folder. Acquire
 * first drops a lock this object already holds, then finds the folder, derives the file name from
 * the code page 932 name and tries the lock without waiting. The open descriptor carries the lock
 * and stays in fd_ until Release; the kernel frees it when the holder dies, so a leftover file
 * blocks nobody. InstanceChannel.cpp places its socket by the same folder and naming rules.
 */
#include "01-platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "01-platform/CodePage.h"

namespace platform {

namespace {

constexpr std::size_t kMaxFileName = 255;
constexpr std::string_view kSuffix = ".lock";

std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

// Makes the last path component only, so the parent must exist; a folder already there keeps its
// own mode.
bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> BaseFolder() {
  // The runtime folder is used only when it already exists, whereas the cache folder below is made
  // on demand.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && runtime[0] == '/' && IsFolder(runtime)) {
    return std::string(runtime);
  }
  std::string cache;
  if (const char* xdgCache = std::getenv("XDG_CACHE_HOME"); xdgCache != nullptr && xdgCache[0] == '/') {
    cache = xdgCache;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    cache = std::string(home) + "/.cache";
  } else {
    return std::nullopt;
  }
  if (!MakeFolder(cache)) {
    return std::nullopt;
  }
  return cache;
}

}  // namespace

// "a/b" with ".lock" becomes "a+b.lock", since a slash would point into another folder. The
// fallback hashes the original bytes and is 23 characters plus the suffix whatever maxLength says,
// so a caller with little room must check the result, as InstanceSocketPath does.
std::string InstanceFileName(std::string_view name, std::string_view suffix, std::size_t maxLength) {
  std::optional<std::string> utf8 = Cp932ToUtf8Checked(name);
  if (utf8 && !utf8->empty() && utf8->size() + suffix.size() <= maxLength && utf8->find('\0') == std::string::npos &&
      *utf8 != "." && *utf8 != "..") {
    for (char& c : *utf8) {
      if (c == '/') {
        c = '+';
      }
    }
    return *utf8 + std::string(suffix);
  }
  char hashed[64];
  std::snprintf(hashed, sizeof hashed, "hashed-%016llx", static_cast<unsigned long long>(Fnv1a64(name)));
  return std::string(hashed) + std::string(suffix);
}

std::string InstanceLockFileName(std::string_view name) { return InstanceFileName(name, kSuffix, kMaxFileName); }

std::optional<std::string> InstanceLockFolder() {
  std::optional<std::string> base = BaseFolder();
  if (!base) {
    return std::nullopt;
  }
  std::string folder = *base + "/moonquill";
  if (!MakeFolder(folder)) {
    return std::nullopt;
  }
  return folder;
}

InstanceLock::Result InstanceLock::Acquire(std::string_view name) {
  Release();
  std::optional<std::string> folder = InstanceLockFolder();
  if (!folder) {
    return Result::kFailed;
  }
  const std::string path = *folder + "/" + InstanceLockFileName(name);
  // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which would
  // hold the lock beyond this process's end.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return Result::kFailed;
  }
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Read before close, which may overwrite errno.
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? Result::kHeldElsewhere : Result::kFailed;
  }
  fd_ = fd;
  return Result::kAcquired;
}

void InstanceLock::Release() {
  if (fd_ >= 0) {
    // The file stays: removing it would let a newcomer lock a fresh file while a waiter holds the old one.
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace platform
