#include "01-platform/AtomicFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "01-platform/FileSystem.h"
#include "01-platform/FolderListingCache.h"

namespace platform {

namespace {

struct InjectedFailure {
  std::optional<std::size_t> bytesBeforeFailure;
  int error = 0;
};

InjectedFailure gInjected;
std::atomic<unsigned> gTempCounter{0};

AtomicWriteOutcome Fail(AtomicWriteResult result, int error) {
  return AtomicWriteOutcome{result, static_cast<std::uint32_t>(error)};
}

// Writes everything; honours the injected failure.
bool WriteAll(int fd, const std::byte* data, std::size_t count) {
  if (gInjected.bytesBeforeFailure && *gInjected.bytesBeforeFailure < count) {
    WriteFile(fd, data, *gInjected.bytesBeforeFailure);
    errno = gInjected.error;
    return false;
  }
  return WriteFile(fd, data, count);
}

// Removes the temporary file of a failed write, keeping the errno of the failure.
AtomicWriteOutcome Abandon(const std::string& temp, int fd, AtomicWriteResult result) {
  const int error = errno;
  if (fd >= 0) {
    close(fd);
  }
  unlink(temp.c_str());
  return Fail(result, error);
}

// The process id in the name of one of our temporary files, ".<name>.<pid>.<n>.tmp"; 0 when the name is not one.
pid_t TemporaryFileOwner(std::string_view name) {
  constexpr std::string_view kSuffix = ".tmp";
  if (name.size() < 1 + kSuffix.size() || name[0] != '.' || !name.ends_with(kSuffix)) {
    return 0;
  }
  name.remove_suffix(kSuffix.size());
  const auto takeNumber = [&name](std::string_view& digits) {
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) {
      return false;
    }
    digits = name.substr(dot + 1);
    name = name.substr(0, dot);
    return !digits.empty() && digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string_view::npos;
  };
  std::string_view counter;
  std::string_view pid;
  if (!takeNumber(counter) || !takeNumber(pid) || name.size() < 2) {
    return 0;
  }
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Removes the temporary files that writers of ours left in the folder when they were killed mid-write: those of
// processes no longer running, owned by this user, untouched for ten minutes. A live process's file may be a write
// in progress and stays; so does a recent one, since its process number may be another namespace's or host's.
constexpr time_t kStaleTemporaryFileAge = 600;

void RemoveStaleTemporaryFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return;
  }
  const pid_t self = getpid();
  while (const dirent* entry = readdir(dir)) {
    const pid_t owner = TemporaryFileOwner(entry->d_name);
    if (owner <= 0 || owner == self || kill(owner, 0) == 0 || errno != ESRCH) {
      continue;
    }
    struct stat st;
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == getuid() && time(nullptr) - st.st_mtime > kStaleTemporaryFileAge) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
  }
  closedir(dir);
}

}  // namespace

void InjectAtomicWriteFailure(std::optional<std::size_t> bytesBeforeFailure, int error) {
  gInjected.bytesBeforeFailure = bytesBeforeFailure;
  gInjected.error = error;
}

AtomicWriteOutcome WriteFileAtomically(std::string_view enginePath, std::span<const std::byte> bytes) {
  std::optional<std::string> resolved = ToHostPath(enginePath);
  if (!resolved) {
    return Fail(AtomicWriteResult::kCannotOpen, ENOENT);
  }
  std::string target = *resolved;
  struct stat st;
  bool existed = false;
  if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Replace the file the link points to, not the link.
    char real[PATH_MAX];
    if (realpath(target.c_str(), real) != nullptr) {
      target = real;
    }
  }
  if (stat(target.c_str(), &st) == 0) {
    existed = true;
    if (S_ISDIR(st.st_mode)) {
      return Fail(AtomicWriteResult::kCannotOpen, EISDIR);
    }
    if ((st.st_mode & 0222) == 0) {
      return Fail(AtomicWriteResult::kCannotOpen, EACCES);  // a read-only file is never replaced
    }
    if (access(target.c_str(), W_OK) != 0) {
      return Fail(AtomicWriteResult::kCannotOpen, errno);
    }
  }

  const std::size_t slash = target.find_last_of('/');
  const std::string folder = slash == 0 ? std::string("/") : target.substr(0, slash);
  const std::string name = target.substr(slash + 1);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + (folder == "/" ? "." : "/.") + name + "." + std::to_string(getpid()) + "." +
           std::to_string(gTempCounter.fetch_add(1)) + ".tmp";
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      break;
    }
  }
  if (fd < 0) {
    return Fail(AtomicWriteResult::kCannotOpen, errno);
  }
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    return Abandon(temp, fd, AtomicWriteResult::kWriteFailed);
  }
  if (existed && fchmod(fd, st.st_mode & 07777) != 0) {
    return Abandon(temp, fd, AtomicWriteResult::kWriteFailed);
  }
  if (fsync(fd) != 0) {
    return Abandon(temp, fd, AtomicWriteResult::kWriteFailed);
  }
  if (close(fd) != 0) {
    return Abandon(temp, -1, AtomicWriteResult::kCloseFailed);
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    return Abandon(temp, -1, AtomicWriteResult::kWriteFailed);
  }
  // The rename is done: flushing the folder makes it durable. A file system that cannot flush folders still holds
  // the new file, so a failure here is not a failed save.
  RemoveStaleTemporaryFiles(folder);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  FolderListingCache::Instance().Forget(folder);
  return AtomicWriteOutcome{};
}

}  // namespace platform
