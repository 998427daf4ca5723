// packtool: makes the pack files the game reads its data folders from, and looks into them.
//
//   packtool build <folder> <pack.dat> [--plain EXT]...   pack the files directly inside the folder
//   packtool tree <folder> [--plain EXT]...               pack every sub-folder, recursively, next to it
//   packtool list <pack.dat>                              key, stored size, size, plain/lzss per entry
//   packtool cat <pack.dat> <name>                        an entry's content on stdout
//
// Names and paths are UTF-8 here and CP932 inside the pack, as the engine holds them. Entries are compressed
// when that makes them strictly smaller, except those the game reads as streams (sound and movie files, the BMP and
// PNG pictures whose sizes it reads from their first bytes, raster fonts by extension or tag), which stay plain so
// that they are read piecewise from the pack. The engine can stream a compressed entry too, but only by expanding
// it whole first.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "02-base/pack/PackEntry.h"
#include "02-base/pack/PackFile.h"
#include "02-base/pack/PackIndex.h"
#include "02-base/pack/PackWriter.h"
#include "06-text/raster/RasterFontFormat.h"

namespace fs = std::filesystem;

namespace {

// A failure that ends the run with its one-line message.
struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr const char* kUsage =
    "usage: packtool build <folder> <pack.dat> [--plain EXT]... | tree <folder> [--plain EXT]... | "
    "list <pack.dat> | cat <pack.dat> <name>";

std::string ToEngineName(const std::string& utf8) {
  const std::optional<std::string> sjis = platform::Utf8ToCp932Checked(utf8);
  if (!sjis) {
    throw ToolError("name has no CP932 form: " + utf8);
  }
  return *sjis;
}

std::string LowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path) {
  bool notRegular = false;
  const std::optional<std::string> bytes = platform::ReadRegularHostFile(path.string(), &notRegular);
  if (!bytes) {
    throw ToolError((notRegular ? "not a regular file: " : "cannot read ") + path.string());
  }
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

const char* WriteErrorText(PackWriteResult result) {
  switch (result) {
    case PackWriteResult::kOk:
      return "ok";
    case PackWriteResult::kBadPackName:
      return "pack name empty or longer than 255 bytes";
    case PackWriteResult::kBadEntryName:
      return "file name holds a path separator";
    case PackWriteResult::kDuplicateEntry:
      return "two files differ only in letter case";
    case PackWriteResult::kCountMismatch:
      return "entry count mismatch";
    case PackWriteResult::kTooLarge:
      return "pack larger than 4 GiB";
    case PackWriteResult::kWriteFailed:
      return "write failed";
    case PackWriteResult::kWrongOrder:
      break;
  }
  return "internal error";
}

struct PackOptions {
  std::set<std::string> plainExtensions = {"ogg", "ogv", "wav", "avi", "mpg", "bmp", "png", "fnt"};
  bool skipSubfolderPacks = false;  // tree: X.dat next to a sub-folder X is that folder's pack, not a file of it
};

bool IsStoredPlain(const PackOptions& options, const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::string extension = file.extension().string();
  if (!extension.empty()) {
    extension.erase(0, 1);
  }
  return options.plainExtensions.count(LowerAscii(extension)) != 0 ||
         (bytes.size() >= kRasterFontTag.size() &&
          std::equal(kRasterFontTag.begin(), kRasterFontTag.end(), bytes.begin()));
}

// The pack being written, beside its target: removed on every way out but the one that moved it over the target.
class TemporaryPack {
 public:
  explicit TemporaryPack(fs::path path) : path_(std::move(path)) {}
  ~TemporaryPack() {
    if (!kept_) {
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }
  TemporaryPack(const TemporaryPack&) = delete;
  TemporaryPack& operator=(const TemporaryPack&) = delete;

  const fs::path& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  fs::path path_;
  bool kept_ = false;
};

std::vector<fs::path> FilesToPack(const fs::path& folder, const PackOptions& options) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    const fs::path& path = entry.path();
    if (options.skipSubfolderPacks && LowerAscii(path.extension().string()) == ".dat") {
      fs::path sibling = path;
      sibling.replace_extension();
      if (fs::is_directory(sibling)) {
        continue;
      }
    }
    files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

void BuildPack(const fs::path& folder, const fs::path& packPath, const PackOptions& options) {
  if (!fs::is_directory(folder)) {
    throw ToolError("not a folder: " + folder.string());
  }
  const std::vector<fs::path> files = FilesToPack(folder, options);
  const std::string packName = ToEngineName(packPath.filename().string());

  // Written beside the target and moved over it at the end, so a failed run leaves no broken pack and no
  // temporary file.
  fs::path temporaryPath = packPath;
  temporaryPath += ".tmp";
  TemporaryPack temporary(temporaryPath);
  {
    std::ofstream out(temporary.Path(), std::ios::binary | std::ios::trunc);
    if (!out) {
      throw ToolError("cannot write " + temporary.Path().string());
    }
    CPackWriter writer(out);
    PackWriteResult result = writer.Begin(packName, files.size());
    if (result != PackWriteResult::kOk) {
      throw ToolError(packPath.string() + ": " + WriteErrorText(result));
    }
    for (const fs::path& file : files) {
      const std::string name = ToEngineName(file.filename().string());
      const std::vector<std::uint8_t> bytes = ReadWholeFile(file);
      result = writer.Add(name, bytes, IsStoredPlain(options, file, bytes));
      if (result != PackWriteResult::kOk) {
        throw ToolError(file.string() + ": " + WriteErrorText(result));
      }
    }
    result = writer.Finish();
    out.close();
    if (result != PackWriteResult::kOk || !out) {
      throw ToolError(packPath.string() + ": " + WriteErrorText(PackWriteResult::kWriteFailed));
    }
  }
  std::error_code error;
  fs::rename(temporary.Path(), packPath, error);
  if (error) {
    throw ToolError("cannot replace " + packPath.string() + ": " + error.message());
  }
  temporary.Keep();
}

void BuildTree(const fs::path& folder, const PackOptions& options) {
  if (!fs::is_directory(folder)) {
    throw ToolError("not a folder: " + folder.string());
  }
  std::vector<fs::path> children;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_directory()) {
      children.push_back(entry.path());
    }
  }
  std::sort(children.begin(), children.end());
  for (const fs::path& child : children) {
    fs::path pack = child;
    pack += ".dat";
    BuildPack(child, pack, options);
    BuildTree(child, options);
  }
}

const char* IndexErrorText(int code) {
  switch (code) {
    case kPackIndexCannotOpen:
      return "cannot open";
    case kPackIndexMagicUnreadable:
    case kPackIndexWrongMagic:
      return "not a pack file";
    case kPackIndexVersionUnreadable:
    case kPackIndexWrongVersion:
      return "unknown pack version";
    case kPackIndexNameLengthUnreadable:
    case kPackIndexNameUnreadable:
      return "pack name damaged";
    case kPackIndexNameDiffers:
      return "pack was made under another name";
    default:
      break;
  }
  return "pack index damaged";
}

struct OpenedPack {
  std::unique_ptr<CStdioPackFile> file;
  CPackIndex index;
};

OpenedPack OpenPack(const fs::path& packPath) {
  OpenedPack pack;
  bool notRegular = false;
  pack.file =
      std::make_unique<CStdioPackFile>(CFileStream(platform::OpenRegularHostFile(packPath.string(), &notRegular)));
  if (notRegular) {
    throw ToolError(packPath.string() + ": not a regular file");
  }
  int code = kPackIndexCannotOpen;
  if (pack.file->IsOpen()) {
    code = ReadPackIndex(*pack.file, ToEngineName(packPath.filename().string()), pack.index);
  }
  if (code != kPackIndexLoaded) {
    throw ToolError(packPath.string() + ": " + IndexErrorText(code) + " (code " + std::to_string(code) + ")");
  }
  return pack;
}

void ListPack(const fs::path& packPath) {
  const OpenedPack pack = OpenPack(packPath);
  for (const auto& [key, record] : pack.index) {
    std::printf("%s %u %u %s\n", key.c_str(), record.storedSize, record.size, record.IsPlain() ? "plain" : "lzss");
  }
}

void CatEntry(const fs::path& packPath, const std::string& nameUtf8) {
  OpenedPack pack = OpenPack(packPath);
  // As the game does: the file name after the last separator, lower-cased, keyed by its MD5.
  const std::string name = fs::path(nameUtf8).filename().string();
  const std::string entryName = MakePackEntryName(ToEngineName(name));
  const auto found = pack.index.find(MakePackEntryKey(entryName));
  if (found == pack.index.end()) {
    throw ToolError(packPath.string() + ": no entry " + nameUtf8);
  }
  CFileContent content;
  if (ReadPackedEntry(*pack.file, found->second, entryName, content) != kPackEntryLoaded) {
    throw ToolError(packPath.string() + ": entry damaged: " + nameUtf8);
  }
  const std::size_t size = content.Size();
  if (std::fwrite(content.Data(), 1, size, stdout) != size || std::fflush(stdout) != 0) {
    throw ToolError("cannot write to stdout");
  }
}

int Run(std::vector<std::string> args) {
  PackOptions options;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--plain") {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        throw ToolError("--plain needs an extension");
      }
      std::string extension = LowerAscii(args[++i]);
      if (extension.front() == '.') {
        extension.erase(0, 1);
      }
      options.plainExtensions.insert(extension);
    } else {
      words.push_back(args[i]);
    }
  }
  if (words.empty()) {
    throw ToolError(kUsage);
  }
  const std::string& command = words[0];
  if (command == "build" && words.size() == 3) {
    BuildPack(words[1], words[2], options);
  } else if (command == "tree" && words.size() == 2) {
    options.skipSubfolderPacks = true;
    BuildTree(words[1], options);
  } else if (command == "list" && words.size() == 2) {
    ListPack(words[1]);
  } else if (command == "cat" && words.size() == 3) {
    CatEntry(words[1], words[2]);
  } else {
    throw ToolError(kUsage);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "packtool: %s\n", error.what());
  }
  return 1;
}
