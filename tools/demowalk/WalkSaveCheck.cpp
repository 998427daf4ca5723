#include "tools/demowalk/WalkSaveCheck.h"

#include <cerrno>
#include <fstream>

#include "01-platform/FileSystem.h"
#include "01-platform/SystemError.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/data/save/CShareVariables.h"
#include "15-game/data/save/PassData.h"
#include "tools/ToolPlaySave.h"

namespace {

constexpr std::size_t kMagicBytes = 8;

bool IsSaveDataName(const std::string& name) {
  const auto numbered = [&name](const std::string& family) {
    return name.size() == family.size() + 8 && name.starts_with(family) && name.ends_with(".dat");
  };
  return numbered("VPPlay") || numbered("VPQuick") || numbered("VPAuto") || name == "VPShare.dat" ||
         name == "VPPass.dat" || name == "Share.dat";
}

}  // namespace

std::optional<std::string> CWalkSaveWatch::Fault(const std::string& name, const std::string& bytes) {
  if (bytes.size() < kMagicBytes) {
    return "cannot be read";
  }
  if (copies_.Path().empty()) {
    return "cannot be copied aside to be read: no folder for the copies";
  }
  const std::filesystem::path copy = copies_.Path() / name;
  std::ofstream(copy, std::ios::binary | std::ios::trunc) << bytes;
  std::error_code error;
  const std::optional<std::string> engine = platform::ToEnginePath(copy.string());
  if (std::filesystem::file_size(copy, error) != bytes.size() || error || !engine) {
    return "cannot be copied aside to be read";
  }
  // The readers report nothing themselves; a box of theirs stays quiet here all the same.
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  const CPath path(*engine);
  const std::string kind = bytes.substr(0, kMagicBytes);
  int result = 0;
  if (kind == "KZD01PLY") {
    CPlayData play(false);
    result = ReadPlaySave(path, play);
  } else if (kind == "KZD01SHR") {
    result = CShareData().Read(path);
  } else if (kind == "SharData") {
    result = CShareVariables(nullptr).Read(path);
  } else if (kind == "PassData") {
    result = PassData().Read(path);
  } else {
    return "no save data by its magic";
  }
  if (result != 0) {
    return "its reader refuses it (" + std::to_string(result) + ")";
  }
  return std::nullopt;
}

std::optional<std::string> CWalkSaveWatch::Check(const std::filesystem::path& folder) {
  std::error_code error;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!IsSaveDataName(name) || !entry.is_regular_file(error)) {
      continue;
    }
    const std::pair stamp(entry.file_size(error), entry.last_write_time(error));
    if (error) {
      // Replaced while we looked: the next check reads it.
      error.clear();
      continue;
    }
    const auto where = seen_.find(entry.path());
    if (where != seen_.end() && where->second == stamp) {
      continue;
    }
    if (beforeRead_) {
      beforeRead_(entry.path());
    }
    // One open, as the game's reading of the file at this moment would take it: only a regular file (a FIFO in its
    // place would hold the check for good).
    bool notRegular = false;
    const std::optional<std::string> bytes = platform::ReadRegularHostFile(entry.path().string(), &notRegular);
    if (!bytes && !notRegular && platform::LastSystemError() == ENOENT) {
      // Moved away since we looked: the next check reads what the name stands for then.
      continue;
    }
    // A file that cannot be read stays unseen: every check reports it. The stamp is the one from before the read:
    // a file that replaced it meanwhile differs from it and is read again.
    if (!bytes) {
      return name + ": cannot be read";
    }
    if (std::optional<std::string> fault = Fault(name, *bytes)) {
      return name + ": " + *fault;
    }
    seen_[entry.path()] = stamp;
  }
  return std::nullopt;
}
