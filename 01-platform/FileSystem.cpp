#include "01-platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FolderListingCache.h"

namespace platform {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// '*' any run, '?' one byte; case-blind in ASCII. Patterns are short, names too: plain backtracking suffices.
bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starP = std::string_view::npos;
  std::size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

bool Exists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

// Splits the UTF-8 text after the drive into its components ('\' and '/' both separate, empty parts dropped).
std::vector<std::string> SplitComponents(std::string_view text) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) {
        parts.push_back(std::move(current));
        current.clear();
      }
    } else {
      current += c;
    }
  }
  if (!current.empty()) {
    parts.push_back(std::move(current));
  }
  return parts;
}

// The components of an engine path below the Z: root, in UTF-8; nothing when the path is not on drive Z:.
std::optional<std::vector<std::string>> HostComponents(std::string_view enginePath) {
  std::optional<std::string> utf8 = Cp932ToUtf8Checked(enginePath);
  if (!utf8 || utf8->size() < 2 || (*utf8)[1] != ':' || FoldAscii((*utf8)[0]) != 'z') {
    return std::nullopt;
  }
  std::string_view rest = std::string_view(*utf8).substr(2);
  if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') {
    return std::nullopt;  // "Z:name" is relative to a current folder of drive Z:, which this program never uses
  }
  if (utf8->find('\0') != std::string::npos) {
    return std::nullopt;
  }
  return SplitComponents(rest);
}

std::string JoinHost(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& host) {
  const std::size_t slash = host.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : host.substr(0, slash);
}

// The host path, resolving each component case-insensitively; when wildcardLast, the last component is returned
// in `last` unresolved and the result is its folder.
std::optional<std::string> Resolve(std::string_view enginePath, bool wildcardLast, std::string* last) {
  std::optional<std::vector<std::string>> parts = HostComponents(enginePath);
  if (!parts) {
    return std::nullopt;
  }
  if (wildcardLast) {
    if (parts->empty()) {
      return std::nullopt;
    }
    *last = std::move(parts->back());
    parts->pop_back();
  }
  std::string exactAll = "/";
  for (const std::string& part : *parts) {
    exactAll = JoinHost(exactAll, part);
  }
  if (Exists(exactAll)) {
    return exactAll;  // the exact spelling exists: nothing to look up
  }
  std::string host = "/";
  bool missing = false;
  for (const std::string& part : *parts) {
    const std::string exact = JoinHost(host, part);
    if (missing || part == "." || part == ".." || Exists(exact)) {
      host = exact;
      continue;
    }
    std::optional<std::string> match = FolderListingCache::Instance().FindIgnoringCase(host, part);
    if (match) {
      host = JoinHost(host, *match);
    } else {
      host = exact;
      missing = true;  // nothing deeper can exist: keep the rest as given
    }
  }
  return host;
}

struct ErrnoKeeper {
  int saved = errno;
  ~ErrnoKeeper() { errno = saved; }
};

// A file with no write permission bit stands for a read-only file: it refuses writing, even to root.
bool IsReadOnly(const struct stat& st) { return !S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0; }

bool RefuseReadOnly(const std::string& host) {
  struct stat st;
  if (stat(host.c_str(), &st) == 0 && IsReadOnly(st)) {
    errno = EACCES;
    return true;
  }
  return false;
}

// Opens host with the open flags and mode given, without waiting: only a regular file opens. A FIFO without a writer
// would block the open (and a read) until one comes, a device such as /dev/zero never ends, a socket or a folder is
// no file: each is refused with EACCES, as a folder always was. A name that already stands for something else is
// refused before it is opened, so that no device is opened at all; O_NONBLOCK covers a name replaced in between.
int OpenRegular(const std::string& host, int flags, mode_t mode) {
  struct stat st;
  if ((flags & O_EXCL) == 0 && stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = EACCES;
    return -1;
  }
  const int fd = open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  // Reads and writes of a regular file wait as usual.
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ErrnoKeeper keep;
    close(fd);
    return -1;
  }
  return fd;
}

// The open flags of a C stream mode ("rb", "w+", "ax" ...); -1 for a mode fopen would refuse.
int StreamModeFlags(std::string_view mode) {
  if (mode.empty()) {
    return -1;
  }
  const bool update = mode.find('+') != std::string_view::npos;
  const int access = update ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
  const int exclusive = mode.find('x') != std::string_view::npos ? O_EXCL : 0;
  switch (mode[0]) {
    case 'r':
      return access;
    case 'w':
      return access | O_CREAT | O_TRUNC | exclusive;
    case 'a':
      return access | O_CREAT | O_APPEND | exclusive;
    default:
      return -1;
  }
}

}  // namespace

std::optional<std::string> ToHostPath(std::string_view enginePath) { return Resolve(enginePath, false, nullptr); }

std::optional<std::string> ToEnginePath(std::string_view hostPath) {
  if (hostPath.empty() || hostPath[0] != '/') {
    return std::nullopt;
  }
  std::string text = "Z:";
  for (const std::string& part : SplitComponents(hostPath)) {
    text += '\\';
    text += part;
  }
  if (text.size() == 2) {
    text += '\\';
  }
  return Utf8ToCp932Checked(text);
}

void ForgetFolderListings() { FolderListingCache::Instance().Clear(); }

FileHandle CreateFile(std::string_view enginePath, std::uint32_t access, std::uint32_t /*shareMode*/,
                      std::uint32_t disposition, std::uint32_t /*flagsAndAttributes*/) {
  std::optional<std::string> host = ToHostPath(enginePath);
  if (!host) {
    errno = ENOENT;
    return kInvalidFile;
  }
  const bool reading = (access & GENERIC_READ) != 0;
  const bool writing = (access & GENERIC_WRITE) != 0;
  int flags = reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      if (!writing) {
        errno = EINVAL;
        return kInvalidFile;
      }
      flags |= O_TRUNC;
      break;
    default:
      errno = EINVAL;
      return kInvalidFile;
  }
  if (writing && RefuseReadOnly(*host)) {
    return kInvalidFile;
  }
  const bool existed = Exists(*host);
  const int fd = OpenRegular(*host, flags, 0666);
  if (fd < 0) {
    return kInvalidFile;
  }
  if (!existed) {
    FolderListingCache::Instance().Forget(ParentOf(*host));
  }
  return fd;
}

bool ReadFile(FileHandle file, void* buffer, std::size_t count, std::size_t& read) {
  read = 0;
  auto* out = static_cast<char*>(buffer);
  while (read < count) {
    const ssize_t n = ::read(file, out + read, count - read);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    if (n == 0) {
      break;
    }
    read += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteFile(FileHandle file, const void* buffer, std::size_t count) {
  const auto* in = static_cast<const char*>(buffer);
  std::size_t written = 0;
  while (written < count) {
    const ssize_t n = ::write(file, in + written, count - written);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

bool CloseFile(FileHandle file) { return file >= 0 && close(file) == 0; }

std::optional<std::uint64_t> GetFileSize(FileHandle file) {
  struct stat st;
  if (fstat(file, &st) != 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(st.st_size);
}

std::FILE* OpenFileStream(std::string_view enginePath, std::string_view mode) {
  std::optional<std::string> host = ToHostPath(enginePath);
  if (!host) {
    errno = ENOENT;
    return nullptr;
  }
  std::string cmode;
  for (char c : mode) {
    if (c != 't' && c != 'x') {
      cmode += c;
    }
  }
  const int flags = StreamModeFlags(mode);
  if (flags < 0) {
    errno = EINVAL;
    return nullptr;
  }
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  if (writing && RefuseReadOnly(*host)) {
    return nullptr;
  }
  const bool existed = Exists(*host);
  const int fd = OpenRegular(*host, flags, 0666);
  if (fd < 0) {
    return nullptr;
  }
  std::FILE* stream = fdopen(fd, cmode.c_str());
  if (stream == nullptr) {
    ErrnoKeeper keep;
    close(fd);
    return nullptr;
  }
  if (!existed) {
    FolderListingCache::Instance().Forget(ParentOf(*host));
  }
  return stream;
}

std::uint32_t GetFileAttributes(std::string_view enginePath) {
  std::optional<std::string> host = ToHostPath(enginePath);
  struct stat st;
  if (!host || stat(host->c_str(), &st) != 0) {
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(st.st_mode)) {
    return FILE_ATTRIBUTE_DIRECTORY;
  }
  return IsReadOnly(st) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

std::FILE* OpenRegularHostFile(const std::string& hostPath, bool* notRegular) {
  if (notRegular != nullptr) {
    *notRegular = false;
  }
  const int fd = OpenRegular(hostPath, O_RDONLY, 0);
  if (fd < 0) {
    struct stat st;
    if (notRegular != nullptr && stat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      *notRegular = true;
    }
    return nullptr;
  }
  std::FILE* stream = fdopen(fd, "rb");
  if (stream == nullptr) {
    ErrnoKeeper keep;
    close(fd);
  }
  return stream;
}

FileHandle OpenRegularHostHandle(const std::string& hostPath) {
  const int fd = OpenRegular(hostPath, O_RDONLY, 0);
  return fd < 0 ? kInvalidFile : fd;
}

std::optional<std::string> ReadRegularHostFile(const std::string& hostPath, bool* notRegular) {
  std::FILE* file = OpenRegularHostFile(hostPath, notRegular);
  if (file == nullptr) {
    return std::nullopt;
  }
  std::string content;
  char block[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    content.append(block, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    return std::nullopt;
  }
  return content;
}

bool FindFirstEntry(std::string_view enginePath) {
  std::string pattern;
  std::optional<std::string> folder = Resolve(enginePath, true, &pattern);
  if (!folder) {
    return false;
  }
  if (pattern.find_first_of("*?") == std::string::npos) {
    return Exists(JoinHost(*folder, pattern)) ||
           FolderListingCache::Instance().FindIgnoringCase(*folder, pattern).has_value();
  }
  std::optional<std::vector<std::string>> names = FolderListingCache::Instance().List(*folder);
  if (!names) {
    return false;
  }
  return std::any_of(names->begin(), names->end(),
                     [&](const std::string& name) { return MatchesWildcard(pattern, name); });
}

bool CreateDirectory(std::string_view enginePath) {
  std::optional<std::string> host = ToHostPath(enginePath);
  if (!host) {
    errno = ENOENT;
    return false;
  }
  if (mkdir(host->c_str(), 0777) != 0) {
    return false;
  }
  FolderListingCache::Instance().Forget(ParentOf(*host));
  return true;
}

bool CopyFile(std::string_view destination, std::string_view source, bool failIfExists) {
  std::optional<std::string> from = ToHostPath(source);
  std::optional<std::string> to = ToHostPath(destination);
  if (!from || !to) {
    errno = ENOENT;
    return false;
  }
  const int in = OpenRegular(*from, O_RDONLY, 0);
  if (in < 0) {
    return false;
  }
  struct stat st {};
  if (fstat(in, &st) != 0) {
    ErrnoKeeper keep;
    close(in);
    return false;
  }
  if (RefuseReadOnly(*to)) {
    ErrnoKeeper keep;
    close(in);
    return false;
  }
  // Copying a file onto itself (also through another spelling of its name, or a second link) would truncate the
  // only copy: refused, as the system call it stands for refuses it, with the file left as it was.
  struct stat target {};
  if (!failIfExists && stat(to->c_str(), &target) == 0 && target.st_dev == st.st_dev && target.st_ino == st.st_ino) {
    ErrnoKeeper keep;
    keep.saved = EBUSY;
    close(in);
    return false;
  }
  const bool existed = Exists(*to);
  const int out = OpenRegular(*to, O_WRONLY | O_CREAT | (failIfExists ? O_EXCL : O_TRUNC), 0666);
  if (out < 0) {
    ErrnoKeeper keep;
    close(in);
    return false;
  }
  bool ok = true;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    std::size_t got = 0;
    if (!ReadFile(in, buffer.data(), buffer.size(), got)) {
      ok = false;
      break;
    }
    if (got == 0) {
      break;
    }
    if (!WriteFile(out, buffer.data(), got)) {
      ok = false;
      break;
    }
  }
  ErrnoKeeper keep;
  if (ok && fchmod(out, st.st_mode & 07777) != 0) {
    ok = false;
  }
  if (!ok) {
    keep.saved = errno;
  }
  close(in);
  if (close(out) != 0 && ok) {
    ok = false;
    keep.saved = errno;
  }
  if (!existed) {
    FolderListingCache::Instance().Forget(ParentOf(*to));
  }
  return ok;
}

bool MoveFile(std::string_view destination, std::string_view source) {
  std::optional<std::string> from = ToHostPath(source);
  std::optional<std::string> to = ToHostPath(destination);
  if (!from || !to) {
    errno = ENOENT;
    return false;
  }
  int result = renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE);
  if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
    // A file system without no-replace renames: check first (the program is the only writer of its folders).
    if (Exists(*to)) {
      errno = EEXIST;
      return false;
    }
    result = rename(from->c_str(), to->c_str());
  }
  if (result != 0) {
    return false;
  }
  FolderListingCache::Instance().Forget(ParentOf(*from));
  FolderListingCache::Instance().Forget(ParentOf(*to));
  return true;
}

bool DeleteFile(std::string_view enginePath) {
  std::optional<std::string> host = ToHostPath(enginePath);
  if (!host) {
    errno = ENOENT;
    return false;
  }
  struct stat st;
  if (lstat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (RefuseReadOnly(*host) || unlink(host->c_str()) != 0) {
    return false;
  }
  FolderListingCache::Instance().Forget(ParentOf(*host));
  return true;
}

std::string GetExecutablePath() {
  std::vector<char> buffer(4096);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
    return {};
  }
  return ToEnginePath(std::string_view(buffer.data(), static_cast<std::size_t>(n))).value_or(std::string());
}

}  // namespace platform
