#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The engine names files by Windows paths held as Shift-JIS (code page 932) byte strings. Here they meet the Linux
// file system: drive Z: is the Linux root ("Z:\home\a" is "/home/a"), '\' and '/' both separate, names become
// UTF-8, and a component that does not exist under its exact name is matched case-insensitively (A-Z only, as the
// engine folds case): an exact match wins, otherwise the first match in byte order. Listings are cached per folder
// and refreshed when the folder changes. Other drives and network paths name nothing on this platform.

// The engine keeps the Win32 constants of its file calls as its own.
enum : std::uint32_t {
  GENERIC_READ = 0x80000000u,
  GENERIC_WRITE = 0x40000000u,
  FILE_SHARE_READ = 0x1,
  FILE_SHARE_WRITE = 0x2,
  FILE_SHARE_DELETE = 0x4,
  CREATE_NEW = 1,
  CREATE_ALWAYS = 2,
  OPEN_EXISTING = 3,
  OPEN_ALWAYS = 4,
  TRUNCATE_EXISTING = 5,
  FILE_ATTRIBUTE_READONLY = 0x1,
  FILE_ATTRIBUTE_HIDDEN = 0x2,
  FILE_ATTRIBUTE_DIRECTORY = 0x10,
  FILE_ATTRIBUTE_ARCHIVE = 0x20,
  FILE_ATTRIBUTE_NORMAL = 0x80,
  FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u,
  INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu,
};

// An open file of the system; kInvalidFile on failure. Closed with CloseFile.
using FileHandle = int;
inline constexpr FileHandle kInvalidFile = -1;

// The host (UTF-8, '/') path of an engine path, each existing component in its on-disk spelling; components that do
// not exist are kept as given. Nothing when the path cannot name a file here.
std::optional<std::string> ToHostPath(std::string_view enginePath);

// The engine form ("Z:\...", Shift-JIS) of an absolute host path; nothing when a name cannot be written in CP932.
std::optional<std::string> ToEnginePath(std::string_view hostPath);

// Forgets every cached folder listing (after the folder was changed behind the program's back).
void ForgetFolderListings();

// Win32 creation semantics on POSIX: OPEN_EXISTING, CREATE_NEW (fails when the file exists), CREATE_ALWAYS,
// TRUNCATE_EXISTING (an existing file only), OPEN_ALWAYS. Sharing modes are not enforced. A file with no write
// permission bit is read-only and is never opened for writing (as a read-only file is refused on Windows).
FileHandle CreateFile(std::string_view enginePath, std::uint32_t access, std::uint32_t shareMode,
                      std::uint32_t disposition, std::uint32_t flagsAndAttributes);
// Reads up to count bytes; false on error. A short count is the end of the file.
bool ReadFile(FileHandle file, void* buffer, std::size_t count, std::size_t& read);
// Writes all bytes (retrying short writes); false on error.
bool WriteFile(FileHandle file, const void* buffer, std::size_t count);
bool CloseFile(FileHandle file);
// Size in bytes, or nothing on error.
std::optional<std::uint64_t> GetFileSize(FileHandle file);

// A C stream opened with the C mode text ("rb", "wt", "a" ...; 't' is dropped); null on failure.
std::FILE* OpenFileStream(std::string_view enginePath, std::string_view mode);

// CreateFile, OpenFileStream and CopyFile open regular files only, and never wait for one to open: a FIFO, a
// device, a socket or a folder is refused (EACCES), as it could block the program for good or never end.

// The same for a host path (UTF-8, as a command line names it): a C stream reading the regular file, or null; then
// notRegular, when given, tells whether the name stands for something that is not a regular file.
std::FILE* OpenRegularHostFile(const std::string& hostPath, bool* notRegular = nullptr);
// The same as an open file of the system (closed with CloseFile); kInvalidFile when it cannot be opened.
FileHandle OpenRegularHostHandle(const std::string& hostPath);
// The whole content of a regular file by its host path, opened so; nothing when it cannot be opened or read.
std::optional<std::string> ReadRegularHostFile(const std::string& hostPath, bool* notRegular = nullptr);

// Attribute bits (DIRECTORY, READONLY, HIDDEN for dot names, ARCHIVE or NORMAL for files), or
// INVALID_FILE_ATTRIBUTES when nothing of that name exists.
std::uint32_t GetFileAttributes(std::string_view enginePath);
// True when an entry of that name exists; a last component holding '*' or '?' matches as a wildcard (case-blind)
// against the folder's entries, "." and ".." excluded.
bool FindFirstEntry(std::string_view enginePath);

bool CreateDirectory(std::string_view enginePath);
// Copies the content and the permission bits; with failIfExists an existing destination is kept.
bool CopyFile(std::string_view destination, std::string_view source, bool failIfExists);
// Renames; fails when the destination exists.
bool MoveFile(std::string_view destination, std::string_view source);
bool DeleteFile(std::string_view enginePath);

// The running program file (engine form), from /proc/self/exe; empty on failure.
std::string GetExecutablePath();

}  // namespace platform
