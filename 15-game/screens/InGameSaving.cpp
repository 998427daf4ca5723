#include "15-game/screens/InGameSaving.h"

#include "01-platform/SystemError.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/FileCompat.h"
#include "02-base/fs/Folders.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/ScreenErrors.h"

namespace {

constexpr int kDeleteLine = 1611;
constexpr int kRenameLine = 1626;
constexpr int kWriteLine = 1643;
constexpr int kQuickLoadLine = 1451;
constexpr int kSaveFailed = 4;

// Where a new save waits until the older ones have moved up.
CPath PendingSavePath(const char* format, std::int32_t lowest) {
  return CPath(MakeSlotPath(format, lowest).GetText() + ".new");
}

void RemoveIfFile(const CPath& path) {
  if (IsFile(path)) {
    DeleteFileCompat(path);
  }
}

// A failed step of the rotation: reported, the pending save removed; the files moved before stay where they are.
int FailRotation(int line, const CPath& path, const CPath& pending) {
  const std::uint32_t error = platform::LastSystemError();
  RemoveIfFile(pending);
  ReportSaveError(kScreenFileId, line, error, path);
  return kSaveFailed;
}

// The path of the index-th existing quick save (counted from 0), or an empty path.
CPath FindQuickSave(std::int32_t index) {
  std::int32_t count = 0;
  for (std::int32_t slot = 1; slot <= kQuickSlotCount; ++slot) {
    CPath path = MakeSlotPath(kQuickSaveFormat, slot);
    if (IsFile(path)) {
      if (count == index) {
        return path;
      }
      ++count;
    }
  }
  return CPath();
}

}  // namespace

int SaveToSlot(std::int32_t highest, const char* format, std::int32_t lowest) {
  CPlayData& play = GetPlayData();
  CShareData& share = GetShareData();
  play.SetSaveNumber(share.GetSaveCount());
  // The new save is complete on disk before any older one moves: a failed write loses nothing.
  const CPath pending = PendingSavePath(format, lowest);
  if (SaveUserFile(pending, kWriteLine, [&play](const CPath& path) { return play.Write(path); }) != 0) {
    RemoveIfFile(pending);
    return kSaveFailed;
  }
  const CPath oldest = MakeSlotPath(format, highest);
  if (IsFile(oldest) && DeleteFileCompat(oldest) == 0) {
    return FailRotation(kDeleteLine, oldest, pending);
  }
  for (std::int32_t slot = highest; slot > lowest; --slot) {
    const CPath from = MakeSlotPath(format, slot - 1);
    if (IsFile(from) && MoveFileCompat(MakeSlotPath(format, slot), from) != 0) {
      return FailRotation(kRenameLine, from, pending);
    }
  }
  const CPath newest = MakeSlotPath(format, lowest);
  if (MoveFileCompat(newest, pending) != 0) {
    return FailRotation(kRenameLine, newest, pending);
  }
  share.AddSave();
  share.SetLatestSaveTime(play.GetSaveTime());
  return 0;
}

CPath FindNewestQuickSave() { return FindQuickSave(0); }

int QuickLoad(std::int32_t index) {
  const CPath path = FindQuickSave(index);
  if (path.GetText().empty()) {
    return 1;
  }
  CPlayData loaded(false);
  const int result = loaded.Read(path);
  if (result != 0) {
    ReportDataError(CGameScreen::kFileId, kQuickLoadLine, static_cast<std::uint32_t>(result), path);
    return 2;
  }
  GetPlayData().CopyFrom(loaded);
  return 0;
}

void BeginSceneRecord(const std::string& sceneName) {
  CPlayData& play = GetPlayData();
  play.PushHistoryStep(play.GetPosition(), play.GetStoryPosition(), -1);
  CSavePosition& position = play.GetPosition();
  position.label = sceneName;
  DeleteEntries(position.entries);
  // Closes the step and remembers the scene's start for a restart.
  play.BeginScene();
}
