#include "tools/demowalk/WalkSaveCheck.h"

#include <array>
#include <cstdio>
#include <memory>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/data/save/CShareVariables.h"
#include "15-game/data/save/PassData.h"
#include "15-game/story/CGameProgress.h"

namespace {

bool IsSaveDataName(const std::string& name) {
  const auto numbered = [&name](const std::string& family) {
    return name.size() == family.size() + 8 && name.starts_with(family) && name.ends_with(".dat");
  };
  return numbered("VPPlay") || numbered("VPQuick") || numbered("VPAuto") || name == "VPShare.dat" ||
         name == "VPPass.dat" || name == "Share.dat";
}

// A save as savedump reads it: with the game's progress, or else as the engine alone writes one.
int ReadPlay(const CPath& path) {
  SetGameProgressFactory([]() -> std::unique_ptr<IGameProgress> { return std::make_unique<CGameProgress>(); });
  CPlayData play(false);
  const int result = play.Read(path);
  if (result == 0) {
    return 0;
  }
  SetGameProgressFactory(nullptr);
  CPlayData plain(false);
  return plain.Read(path);
}

}  // namespace

std::optional<std::string> SaveFileFault(const std::filesystem::path& file) {
  // The readers report nothing themselves; a box of theirs stays quiet here all the same.
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  // As the game reads it: only a regular file (a FIFO in its place would hold the check for good).
  std::array<char, 8> magic{};
  std::FILE* in = platform::OpenRegularHostFile(file.string());
  const bool read = in != nullptr && std::fread(magic.data(), 1, magic.size(), in) == magic.size();
  if (in != nullptr) {
    std::fclose(in);
  }
  const std::optional<std::string> engine = platform::ToEnginePath(std::filesystem::absolute(file).string());
  if (!read || !engine) {
    return "cannot be read";
  }
  const CPath path(*engine);
  const std::string kind(magic.data(), magic.size());
  int result = 0;
  if (kind == "KZD01PLY") {
    result = ReadPlay(path);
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
    // A file that cannot be read stays unseen: every check reports it.
    if (std::optional<std::string> fault = SaveFileFault(entry.path())) {
      return name + ": " + *fault;
    }
    seen_[entry.path()] = stamp;
  }
  return std::nullopt;
}
