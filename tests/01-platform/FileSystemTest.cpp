/*
 * Tests the layer that gives Linux files Windows paths and Windows file behaviour, and the writer
 * that replaces a file atomically. Most tests build real files in a temporary folder, act on them
 * through an engine path (drive Z, backslashes, Shift-JIS) and then inspect the outcome through
 * the host path (slashes, UTF-8). Comparing the two sides shows whether name lookup, open modes,
 * permissions and failures behave as promised. Calls that might block or never end run in child
 * processes.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "01-platform/AtomicFileWriter.h"
#include "01-platform/FileSystem.h"
#include "01-platform/FileTimes.h"
#include "support/CallInChild.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(platform::FileHandle file) {
  // A single call reads at most 256 bytes, so this suits short test contents. The buffer is then
  // cut to the count actually read, which makes an exact comparison possible.
  std::string out(256, '\0');
  std::size_t got = 0;
  EXPECT_TRUE(platform::ReadFile(file, out.data(), out.size(), got));
  out.resize(got);
  return out;
}

TEST(FileSystemTest, DriveZIsTheLinuxRoot) {
  EXPECT_EQ(platform::ToHostPath("Z:\\"), "/");
  EXPECT_EQ(platform::ToHostPath("z:"), "/");
  // Both kinds of slash separate components, and folders that do not exist are no obstacle to the
  // conversion.
  EXPECT_EQ(platform::ToHostPath("Z:/no-such-folder-mq/a\\b"), "/no-such-folder-mq/a/b");
  EXPECT_EQ(platform::ToEnginePath("/home/a/game"), "Z:\\home\\a\\game");
  EXPECT_EQ(platform::ToEnginePath("/"), "Z:\\");
  EXPECT_EQ(platform::ToEnginePath("/tmp/" + std::string("表")), "Z:\\tmp\\" + Sjis("表"));
  EXPECT_FALSE(platform::ToEnginePath("relative/path"));
  EXPECT_FALSE(platform::ToEnginePath("/tmp/\xC3\xA9t\xC3\xA9-\xF0\x9F\x98\x80"));  // not expressible in CP932
  // None of these has a host path: another drive, a network share, a rooted path without a drive,
  // a path relative to the drive, a relative path and an empty one.
  for (const char* unusable : {"C:\\Game", "\\\\srv\\share\\x", "\\rooted", "Z:relative", "data\\a.png", ""}) {
    EXPECT_FALSE(platform::ToHostPath(unusable)) << unusable;
  }
}

TEST(FileSystemTest, ComponentsResolveCaseInsensitivelyExactMatchFirst) {
  TempFolder temp;
  temp.Write("data/img/a.png", "lower");
  EXPECT_EQ(platform::ToHostPath(temp.Engine() + "DATA\\IMG\\A.PNG"), (temp.Host() / "data/img/a.png").string());
  // A missing name keeps its spelling below the last folder that exists.
  EXPECT_EQ(platform::ToHostPath(temp.Engine() + "DATA\\New\\X"), (temp.Host() / "data/New/X").string());

  // Three names that differ in case alone can exist side by side on a case-sensitive file system.
  // For pIcK none is exact, so byte order decides: PICK comes before Pick because I (0x49) is
  // below i (0x69), and both come before pick.
  temp.Write("data/Pick", "upper P");
  temp.Write("data/pick", "lower p");
  temp.Write("data/PICK", "all upper");
  const std::string data = temp.Engine() + "data\\";
  EXPECT_EQ(platform::ToHostPath(data + "pick"), (temp.Host() / "data/pick").string()) << "exact wins";
  EXPECT_EQ(platform::ToHostPath(data + "pIcK"), (temp.Host() / "data/PICK").string()) << "first in byte order";
}

TEST(FileSystemTest, ListingsFollowChangesOfTheFolder) {
  TempFolder temp;
  temp.Write("f/Old.txt", "1");
  const std::string engine = temp.Engine() + "F\\NEW.TXT";
  // Nothing matches yet, so the folder is found as f while the file name keeps the spelling asked
  // for. This lookup also gives the layer a chance to remember the folder's listing, which the
  // next steps make outdated.
  EXPECT_EQ(platform::ToHostPath(engine), (temp.Host() / "f/NEW.TXT").string());
  temp.Write("f/new.txt", "2");  // behind the program's back
  EXPECT_EQ(platform::ToHostPath(engine), (temp.Host() / "f/new.txt").string());
  fs::remove(temp.Host() / "f/new.txt");
  // The file added above had to be noticed without help; after this removal the listings are
  // dropped explicitly before the name is looked up again.
  platform::ForgetFolderListings();
  EXPECT_EQ(platform::ToHostPath(engine), (temp.Host() / "f/NEW.TXT").string());
}

TEST(FileSystemTest, JapaneseNamesWithTrailByte5C) {
  TempFolder temp;
  // 表 and ソ end in byte 0x5C in Shift-JIS.
  const std::string folder = temp.Engine() + Sjis("表ソ") + "\\";
  // The folder's name ends in byte 0x5C and a real separator 0x5C follows. Splitting the path byte
  // by byte would break inside both characters and create the wrong folders.
  ASSERT_TRUE(platform::CreateDirectory(folder));
  EXPECT_TRUE(fs::is_directory(temp.Host() / "表ソ"));
  const std::string file = folder + Sjis("データ表.txt");
  const platform::FileHandle out =
      platform::CreateFile(file, platform::GENERIC_WRITE, 0, platform::CREATE_NEW, platform::FILE_ATTRIBUTE_NORMAL);
  ASSERT_NE(out, platform::kInvalidFile);
  ASSERT_TRUE(platform::WriteFile(out, "ok", 2));
  ASSERT_TRUE(platform::CloseFile(out));
  EXPECT_EQ(temp.Read("表ソ/データ表.txt"), "ok");
  EXPECT_EQ(platform::GetFileAttributes(file), platform::FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(platform::GetFileAttributes(folder), platform::FILE_ATTRIBUTE_DIRECTORY);
}

TEST(FileSystemTest, CreationDispositionsKeepTheirWindowsMeaning) {
  TempFolder temp;
  const std::string path = temp.Engine() + "f.txt";
  using platform::CreateFile;
  auto open = [&](std::uint32_t access, std::uint32_t disposition) {
    return CreateFile(path, access, 0, disposition, platform::FILE_ATTRIBUTE_NORMAL);
  };
  // The file does not exist yet, so the two dispositions that require one must fail, the first
  // with ENOENT.
  EXPECT_EQ(open(platform::GENERIC_READ, platform::OPEN_EXISTING), platform::kInvalidFile);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(open(platform::GENERIC_WRITE, platform::TRUNCATE_EXISTING), platform::kInvalidFile);

  platform::FileHandle file = open(platform::GENERIC_WRITE, platform::CREATE_NEW);
  ASSERT_NE(file, platform::kInvalidFile);
  platform::WriteFile(file, "abcdef", 6);
  platform::CloseFile(file);
  // The same call that succeeded a moment ago must now fail, because CREATE_NEW refuses an
  // existing file.
  EXPECT_EQ(open(platform::GENERIC_WRITE, platform::CREATE_NEW), platform::kInvalidFile);
  EXPECT_EQ(errno, EEXIST);

  file = open(platform::GENERIC_READ | platform::GENERIC_WRITE, platform::OPEN_ALWAYS);
  ASSERT_NE(file, platform::kInvalidFile);
  EXPECT_EQ(platform::GetFileSize(file), 6u) << "OPEN_ALWAYS keeps the content";
  EXPECT_EQ(Read(file), "abcdef");
  platform::CloseFile(file);

  file = open(platform::GENERIC_WRITE, platform::TRUNCATE_EXISTING);
  ASSERT_NE(file, platform::kInvalidFile);
  EXPECT_EQ(platform::GetFileSize(file), 0u);
  // Two bytes are put back so that CREATE_ALWAYS below has content to discard; otherwise the final
  // size of 0 would prove nothing.
  platform::WriteFile(file, "xy", 2);
  platform::CloseFile(file);

  file = open(platform::GENERIC_WRITE, platform::CREATE_ALWAYS);
  ASSERT_NE(file, platform::kInvalidFile);
  platform::CloseFile(file);
  EXPECT_EQ(fs::file_size(temp.Host() / "f.txt"), 0u);

  EXPECT_EQ(CreateFile(temp.Engine(), platform::GENERIC_READ, 0, platform::OPEN_EXISTING, 0), platform::kInvalidFile)
      << "a folder is not a file";
}

TEST(FileSystemTest, FilesWithoutWriteBitsAreReadOnly) {
  TempFolder temp;
  temp.Write("ro.txt", "kept");
  fs::permissions(temp.Host() / "ro.txt", fs::perms::owner_read);
  const std::string path = temp.Engine() + "ro.txt";
  EXPECT_EQ(platform::GetFileAttributes(path), platform::FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(platform::CreateFile(path, platform::GENERIC_WRITE, 0, platform::OPEN_EXISTING, 0), platform::kInvalidFile);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(platform::OpenFileStream(path, "wt"), nullptr);
  // Linux lets a file be removed according to its folder's permissions, not its own, so this
  // refusal has to come from the platform layer, as Windows would give it.
  EXPECT_FALSE(platform::DeleteFile(path));
  const platform::FileHandle reading =
      platform::CreateFile(path, platform::GENERIC_READ, 0, platform::OPEN_EXISTING, 0);
  ASSERT_NE(reading, platform::kInvalidFile);
  EXPECT_EQ(Read(reading), "kept");
  platform::CloseFile(reading);
}

TEST(FileSystemTest, MoveFailsWhenTheDestinationExists) {
  TempFolder temp;
  temp.Write("a.txt", "a");
  temp.Write("b.txt", "b");
  // The destination is the first argument and the source the second. An existing destination is
  // not overwritten, and the source stays where it was.
  EXPECT_FALSE(platform::MoveFile(temp.Engine() + "b.txt", temp.Engine() + "a.txt"));
  EXPECT_EQ(temp.Read("b.txt"), "b");
  // The source is found although its case differs, and a move to a free name removes the old
  // entry.
  EXPECT_TRUE(platform::MoveFile(temp.Engine() + "c.txt", temp.Engine() + "A.TXT"));
  EXPECT_EQ(temp.Read("c.txt"), "a");
  EXPECT_FALSE(fs::exists(temp.Host() / "a.txt"));
}

TEST(FileSystemTest, CopyKeepsOrRefusesTheDestination) {
  TempFolder temp;
  temp.Write("src.txt", "source");
  temp.Write("dst.txt", "old");
  // The last argument tells whether an existing destination makes the copy fail: with true dst.txt
  // keeps its content, with false it is overwritten.
  EXPECT_FALSE(platform::CopyFile(temp.Engine() + "dst.txt", temp.Engine() + "src.txt", true));
  EXPECT_EQ(temp.Read("dst.txt"), "old");
  EXPECT_TRUE(platform::CopyFile(temp.Engine() + "dst.txt", temp.Engine() + "src.txt", false));
  EXPECT_EQ(temp.Read("dst.txt"), "source");
  // Refusing existing destinations does not hinder a copy to a new name.
  EXPECT_TRUE(platform::CopyFile(temp.Engine() + "new.txt", temp.Engine() + "SRC.TXT", true));
  EXPECT_EQ(temp.Read("new.txt"), "source");
  EXPECT_FALSE(platform::CopyFile(temp.Engine() + "x.txt", temp.Engine() + "missing.txt", false));
  // Onto itself, by the same name or one that differs in case: refused, the file intact.
  for (const char* same : {"src.txt", "SRC.txt"}) {
    EXPECT_FALSE(platform::CopyFile(temp.Engine() + same, temp.Engine() + "src.txt", false)) << same;
    EXPECT_EQ(temp.Read("src.txt"), "source") << same;
  }
}

// A FIFO would block an open (or a read) until a writer comes, a device such as /dev/zero never ends, a socket or a
// folder is no file: every call that opens by name refuses them at once (EACCES), and nothing on the other side is
// touched. Each call runs in a child process, so that one that waits or reads without end fails instead of hanging.
TEST(FileSystemTest, OnlyRegularFilesOpenAndNothingWaits) {
  TempFolder temp;
  ASSERT_EQ(mkfifo((temp.Host() / "fifo").c_str(), 0666), 0);
  fs::create_directory(temp.Host() / "folder");
  fs::create_symlink("/dev/zero", temp.Host() / "zero");
  fs::create_symlink("/dev/null", temp.Host() / "null");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (temp.Host() / "socket").string();
  // The path must be shorter than sun_path so that a zero byte remains after it; the copy below
  // adds none, but the address was zero-initialised.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // Binding is enough to create the socket's entry in the folder; nothing ever listens on it.
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  temp.Write("file.txt", "text");
  // The calls run in table order on file.txt too, and the truncating ones empty it. The later
  // "copy onto" call fills it again from this file, which is why file.txt holds "text" at the end.
  temp.Write("same.txt", "text");

  using platform::CreateFile;
  using platform::GENERIC_READ;
  using platform::GENERIC_WRITE;
  // Both helpers count a call as opened only if the result can also be closed, and they release it
  // at once so that the many calls leave nothing open.
  auto handle = [](platform::FileHandle file) { return file != platform::kInvalidFile && platform::CloseFile(file); };
  auto stream = [](std::FILE* file) { return file != nullptr && std::fclose(file) == 0; };
  struct Call {
    const char* name;
    std::function<bool(const std::string& engine, const std::string& host)> opens;
  };
  const Call calls[] = {
      {"CreateFile read",
       [&](const std::string& e, const std::string&) {
         return handle(CreateFile(e, GENERIC_READ, 0, platform::OPEN_EXISTING, 0));
       }},
      {"CreateFile write",
       [&](const std::string& e, const std::string&) {
         return handle(CreateFile(e, GENERIC_WRITE, 0, platform::OPEN_EXISTING, 0));
       }},
      {"CreateFile truncate",
       [&](const std::string& e, const std::string&) {
         return handle(CreateFile(e, GENERIC_WRITE, 0, platform::CREATE_ALWAYS, 0));
       }},
      {"stream rb",
       [&](const std::string& e, const std::string&) { return stream(platform::OpenFileStream(e, "rb")); }},
      {"stream wt",
       [&](const std::string& e, const std::string&) { return stream(platform::OpenFileStream(e, "wt")); }},
      {"copy from", [&](const std::string& e,
                        const std::string&) { return platform::CopyFile(temp.Engine() + "copy.txt", e, false); }},
      {"copy onto", [&](const std::string& e,
                        const std::string&) { return platform::CopyFile(e, temp.Engine() + "same.txt", false); }},
      {"write time",
       [](const std::string& e, const std::string&) { return platform::ReadFileWriteTime(e).has_value(); }},
      {"host file",
       [&](const std::string&, const std::string& h) {
         bool notRegular = false;
         std::FILE* file = platform::OpenRegularHostFile(h, &notRegular);
         // With errno cleared the child answers 2 instead of 0, so a refusal that fails to report
         // notRegular fails the test.
         if (file == nullptr && !notRegular) {
           errno = 0;  // refused, but not told why
         }
         return stream(file);
       }},
      {"host handle",
       [&](const std::string&, const std::string& h) { return handle(platform::OpenRegularHostHandle(h)); }},
  };
  // The child's answer: 0 refused with EACCES, 1 opened, 2 refused with another error.
  for (const Call& call : calls) {
    // Ten calls on five kinds of entry make fifty child processes, each with its own trace text to
    // identify a failure.
    for (const char* name : {"fifo", "folder", "zero", "null", "socket"}) {
      SCOPED_TRACE(std::string(call.name) + " " + name);
      const std::optional<int> answer = CallInChild([&] {
        const rlimit written{1 << 20, 1 << 20};  // a copy of /dev/zero ends at a megabyte
        // The limit applies to the child alone. Writing past it raises SIGXFSZ, which by default
        // ends the process, so an endless copy cannot fill the disk.
        setrlimit(RLIMIT_FSIZE, &written);
        // An EACCES left over from an earlier call would otherwise pass for a proper refusal.
        errno = 0;
        return call.opens(temp.Engine() + name, (temp.Host() / name).string()) ? 1 : errno == EACCES ? 0 : 2;
      });
      EXPECT_EQ(answer, 0) << "nothing: the call waited or never ended";
    }
    // Each call must also succeed on a regular file; otherwise a call that refuses everything
    // would pass the loop above.
    EXPECT_TRUE(call.opens(temp.Engine() + "file.txt", (temp.Host() / "file.txt").string())) << call.name;
  }
  // The calls that write or truncate must not have replaced the FIFO with a regular file.
  EXPECT_TRUE(fs::is_fifo(temp.Host() / "fifo"));
  EXPECT_EQ(temp.Read("file.txt"), "text");
  close(listener);
}

TEST(FileSystemTest, FindFirstEntryMatchesNamesAndWildcards) {
  TempFolder temp;
  // An empty folder yields no entry even for "*", so the "." and ".." entries do not count.
  EXPECT_FALSE(platform::FindFirstEntry(temp.Engine() + "*"));
  temp.Write("Save.DAT", "x");
  EXPECT_TRUE(platform::FindFirstEntry(temp.Engine() + "*"));
  EXPECT_TRUE(platform::FindFirstEntry(temp.Engine() + "save.dat"));
  // The question mark stands for the one letter a, the star for DAT, and the s matches the capital
  // S.
  EXPECT_TRUE(platform::FindFirstEntry(temp.Engine() + "s?ve.*"));
  EXPECT_FALSE(platform::FindFirstEntry(temp.Engine() + "*.txt"));
  EXPECT_TRUE(platform::FindFirstEntry("Z:\\*"));
}

TEST(FileSystemTest, ExecutablePathIsThisProgram) {
  const std::string self = platform::GetExecutablePath();
  ASSERT_FALSE(self.empty());
  // Searching backwards from position 0 can match at the very start alone, so this is a test for
  // the prefix.
  EXPECT_EQ(self.rfind("Z:\\", 0), 0u);
  EXPECT_EQ(platform::GetFileAttributes(self), platform::FILE_ATTRIBUTE_NORMAL);
}

// Gives each test a fresh folder of its own and a short way to write text atomically. Failures are
// injected into state outside the fixture, so they are cleared after each test.
class AtomicFileWriterTest : public testing::Test {
 protected:
  // Runs even when a fatal assertion has ended the test early, so an injected failure cannot reach
  // the next test.
  void TearDown() override { platform::InjectAtomicWriteFailure(std::nullopt, 0); }

  // The bytes are a view of the text, not a copy, so they are valid for the duration of this call.
  static platform::AtomicWriteOutcome Write(const std::string& path, const std::string& text) {
    return platform::WriteFileAtomically(path, std::as_bytes(std::span(text.data(), text.size())));
  }

  TempFolder temp;
};

TEST_F(AtomicFileWriterTest, ReplacesKeepingThePermissionBits) {
  temp.Write("Config.ini", "old");
  // This is mode 0640. A new file under the common umask 022 would get 0644, so a replacement that
  // did not carry the bits over would be noticed.
  fs::permissions(temp.Host() / "Config.ini", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The target is found case-insensitively and replaced under its own name.
  ASSERT_EQ(Write(temp.Engine() + "CONFIG.INI", "new").result, platform::AtomicWriteResult::kOk);
  EXPECT_EQ(temp.Read("Config.ini"), "new");
  EXPECT_FALSE(fs::exists(temp.Host() / "CONFIG.INI"));
  EXPECT_EQ(fs::status(temp.Host() / "Config.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFileWriterTest, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  temp.Write("save.dat", "previous");
  const std::string big(1 << 20, 'n');
  // The megabyte of content is far larger than the last failure point, 65536, so the write is
  // still incomplete when each failure strikes.
  for (const std::size_t failAt : {std::size_t{0}, std::size_t{1}, std::size_t{65536}}) {
    platform::InjectAtomicWriteFailure(failAt, ENOSPC);
    const platform::AtomicWriteOutcome outcome = Write(temp.Engine() + "save.dat", big);
    EXPECT_EQ(outcome.result, platform::AtomicWriteResult::kWriteFailed);
    EXPECT_EQ(outcome.systemError, static_cast<std::uint32_t>(ENOSPC));
    EXPECT_EQ(temp.Read("save.dat"), "previous");
  }
  // One entry, save.dat itself, may remain after the three failed writes.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.Host()), {}), 1);
}

TEST_F(AtomicFileWriterTest, CannotOpenCases) {
  // The writer does not create folders on the way to its target. A target that is a folder and a
  // drive without a host path give the same result.
  EXPECT_EQ(Write(temp.Engine() + "missing\\f.dat", "x").result, platform::AtomicWriteResult::kCannotOpen);
  fs::create_directory(temp.Host() / "folder");
  EXPECT_EQ(Write(temp.Engine() + "folder", "x").result, platform::AtomicWriteResult::kCannotOpen);
  EXPECT_EQ(Write("C:\\f.dat", "x").result, platform::AtomicWriteResult::kCannotOpen);
  temp.Write("ro.dat", "ro");
  fs::permissions(temp.Host() / "ro.dat", fs::perms::owner_read);
  // A rename over a read-only file would succeed on Linux, where the folder's permissions decide,
  // yet the writer must refuse it with EACCES.
  const platform::AtomicWriteOutcome outcome = Write(temp.Engine() + "ro.dat", "x");
  EXPECT_EQ(outcome.result, platform::AtomicWriteResult::kCannotOpen);
  EXPECT_EQ(outcome.systemError, static_cast<std::uint32_t>(EACCES));
  EXPECT_EQ(temp.Read("ro.dat"), "ro");
}

TEST_F(AtomicFileWriterTest, NewFilesAndEmptyContent) {
  // Empty content must still produce a file, of size 0.
  ASSERT_EQ(Write(temp.Engine() + Sjis("表.dat"), "").result, platform::AtomicWriteResult::kOk);
  EXPECT_TRUE(fs::exists(temp.Host() / "表.dat"));
  EXPECT_EQ(fs::file_size(temp.Host() / "表.dat"), 0u);
}

// A game killed mid-write leaves its temporary file behind; the next write in that folder removes the files of
// processes that no longer run and were left long ago, and nothing else.
TEST_F(AtomicFileWriterTest, StaleTemporaryFilesOfDeadProcessesGoAtTheNextWrite) {
  // The child serves to obtain the number of a process that has certainly ended. It leaves through
  // _exit so that it neither continues the test run nor flushes output buffers copied from the
  // parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    _exit(0);
  }
  // Until it is waited for, an ended child keeps its entry in the process table and could still
  // look alive.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child);
  const std::string alive = std::to_string(getppid());
  const std::string self = std::to_string(getpid());
  // Temporary names have the form .name.process.counter.tmp. The near misses lack the leading dot,
  // the name or the counter, have letters in the process number, or carry a further suffix.
  // Config.ini is the target of the write below and so remains too.
  const std::set<std::string> kept = {
      ".VPShare.dat." + alive + ".0.tmp",  // a write of a running process
      ".VPShare.dat." + self + ".9.tmp",   // this process's own
      "VPPlay0001.dat." + dead + ".2.tmp", ".." + dead + ".2.tmp",      ".x." + dead + ".tmp",
      ".x.1" + dead + "a.2.tmp",           ".x." + dead + ".2.tmp.bak", "Config.ini",
      ".VPShare.dat." + dead + ".3.tmp",  // a dead process's, but written a moment ago
  };
  for (const std::string& name : kept) {
    temp.Write(name, "k");
  }
  // A folder must survive even when its name fits the pattern. It is checked separately, because
  // the listing below gathers regular files alone.
  fs::create_directory(temp.Host() / (".folder." + dead + ".1.tmp"));
  for (const std::string& name : {".VPPlay0001.dat." + dead + ".0.tmp", ".Config.ini." + dead + ".17.tmp"}) {
    temp.Write(name, "stale");
    // The age is what separates these from the dead process's file in the kept set, which was
    // written just now.
    fs::last_write_time(temp.Host() / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  // Writing Config.ini must also clear the leftover of VPPlay0001.dat, so the clean-up covers the
  // folder and not just the target's own temporary files.
  ASSERT_EQ(Write(temp.Engine() + "Config.ini", "new").result, platform::AtomicWriteResult::kOk);
  std::set<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(temp.Host())) {
    if (entry.is_regular_file()) {
      left.insert(entry.path().filename().string());
    }
  }
  // Comparing whole sets catches a stale file left behind, a kept file removed and a new temporary
  // file forgotten by this write.
  EXPECT_EQ(left, kept);
  EXPECT_TRUE(fs::is_directory(temp.Host() / (".folder." + dead + ".1.tmp")));
}

}  // namespace
