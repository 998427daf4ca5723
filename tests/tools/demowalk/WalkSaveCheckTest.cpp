#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "01-platform/FileSystem.h"
#include "02-base/path/CPath.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/SaveSlots.h"
#include "15-game/story/CGameProgress.h"
#include "support/TempFolder.h"
#include "tools/demowalk/WalkSaveCheck.h"

namespace {

namespace fs = std::filesystem;

// One file operation of a quick save's rotation: a rename, or a delete when `to` is empty.
struct RotationStep {
  fs::path from;
  fs::path to;
};

void Apply(const RotationStep& step) {
  if (step.to.empty()) {
    fs::remove(step.from);
  } else {
    fs::rename(step.from, step.to);
  }
}

// The quick saves of a folder, slot 1 the newest, as the in-game screen rotates them: the new save waits beside the
// slots, the oldest slot goes when all are full, every other moves up a slot by a rename, oldest first, and the new
// one takes slot 1. For a moment between two renames a slot's name stands for no file, and then for another one.
class WalkSaveWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGameProgressFactory([]() -> std::unique_ptr<IGameProgress> { return std::make_unique<CGameProgress>(); });
    // Every slot full, each save of its own size as plays' saves are, and the new save written beside them.
    for (int slot = 1; slot <= kQuickSlotCount; ++slot) {
      WriteSave(Slot(saves_.Host(), slot), slot);
    }
    WriteSave(Pending(saves_.Host()), 0);
  }
  void TearDown() override { SetGameProgressFactory(nullptr); }

  static fs::path Slot(const fs::path& folder, int slot) {
    char name[32];
    std::snprintf(name, sizeof name, kQuickSaveFormat, slot);
    return folder / name;
  }
  static fs::path Pending(const fs::path& folder) { return Slot(folder, 1).string() + ".new"; }

  // A quick save as the game writes it, with a back log of that many lines.
  static void WriteSave(const fs::path& file, int lines) {
    CPlayData play(false);
    play.StartScript("Scenario\\Ch1.txt");
    for (int line = 0; line < lines; ++line) {
      play.GetBackLog().AddText("line " + std::to_string(line));
    }
    ASSERT_EQ(play.Write(CPath(platform::ToEnginePath(file.string()).value())), 0);
  }

  // A copy of the full slots in a folder of its own.
  fs::path CopyOfSaves(const std::string& name) const {
    const fs::path folder = work_.Host() / name;
    fs::copy(saves_.Host(), folder);
    return folder;
  }

  static std::vector<RotationStep> Rotation(const fs::path& folder) {
    std::vector<RotationStep> steps = {{Slot(folder, kQuickSlotCount), {}}};
    for (int slot = kQuickSlotCount; slot > 1; --slot) {
      steps.push_back({Slot(folder, slot - 1), Slot(folder, slot)});
    }
    steps.push_back({Pending(folder), Slot(folder, 1)});
    return steps;
  }

  TempFolder saves_;
  TempFolder work_;
};

// A check that began while a quick save was being rotated: the step moves a save away just before the watch reads
// it (its name then stands for nothing), or the step after it moves the next older save into its place as well. The
// watch finds no fault there, and once the rotation is done the next check reads that name again.
TEST_F(WalkSaveWatchTest, ASaveMovedWhileTheWatchReadsItIsNoFault) {
  const std::size_t stepCount = Rotation(saves_.Host()).size();
  for (std::size_t step = 0; step < stepCount; ++step) {
    for (const std::size_t moved : {std::size_t{1}, std::size_t{2}}) {
      if (step + moved > stepCount) {
        continue;
      }
      SCOPED_TRACE("step " + std::to_string(step) + ", steps taken meanwhile " + std::to_string(moved));
      const fs::path folder = CopyOfSaves(std::to_string(step) + "-" + std::to_string(moved));
      const std::vector<RotationStep> steps = Rotation(folder);
      for (std::size_t done = 0; done < step; ++done) {
        Apply(steps[done]);
      }
      CWalkSaveWatch watch;
      bool taken = false;
      watch.SetBeforeRead([&](const fs::path& file) {
        if (!taken && file == steps[step].from) {
          taken = true;
          for (std::size_t next = step; next < step + moved; ++next) {
            Apply(steps[next]);
          }
        }
      });
      EXPECT_EQ(watch.Check(folder), std::nullopt);
      // The pending save is no slot: only the steps that move a slot's file matter here.
      ASSERT_EQ(taken, steps[step].from != Pending(folder));

      for (std::size_t next = step + moved; next < steps.size(); ++next) {
        Apply(steps[next]);
      }
      std::set<fs::path> read;
      watch.SetBeforeRead([&read](const fs::path& file) { read.insert(file); });
      EXPECT_EQ(watch.Check(folder), std::nullopt);
      if (taken) {
        EXPECT_TRUE(read.contains(steps[step].from)) << steps[step].from << " was not read again";
      }
    }
  }
}

// A damaged save, cut short, is refused wherever the watch meets it: at rest, moved into the name the watch is
// about to read (a new save the game wrote damaged), or moved away from that name before the read (the next check
// finds it in its new slot).
TEST_F(WalkSaveWatchTest, ADamagedSaveIsRefusedWhereverTheRotationMovesIt) {
  struct Case {
    const char* name;
    // The damaged save's slot; 0 for the new save.
    int damaged;
    // The rotation's step whose save the watch is about to read, and how many steps it takes from there meanwhile.
    std::size_t step;
    std::size_t moved;
    int refusedSlot;
  };
  // Step 0 deletes slot 15, step n moves slot 15 - n up, step 15 makes the new save slot 1.
  const Case cases[] = {{"at rest", 3, 0, 0, 3}, {"new save moved in", 0, 14, 2, 1}, {"moved away", 12, 3, 1, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = CopyOfSaves(c.name);
    const fs::path damaged = c.damaged == 0 ? Pending(folder) : Slot(folder, c.damaged);
    fs::resize_file(damaged, fs::file_size(damaged) / 2);
    const std::vector<RotationStep> steps = Rotation(folder);
    for (std::size_t done = 0; done < c.step; ++done) {
      Apply(steps[done]);
    }
    CWalkSaveWatch watch;
    bool taken = c.moved == 0;
    watch.SetBeforeRead([&](const fs::path& file) {
      if (!taken && file == steps[c.step].from) {
        taken = true;
        for (std::size_t next = c.step; next < c.step + c.moved; ++next) {
          Apply(steps[next]);
        }
      }
    });
    std::optional<std::string> fault = watch.Check(folder);
    if (!fault) {
      ASSERT_TRUE(taken);
      fault = watch.Check(folder);
    }
    EXPECT_EQ(fault, Slot(folder, c.refusedSlot).filename().string() + ": its reader refuses it (3)");
    // A refusal is reported again by every later check.
    EXPECT_EQ(watch.Check(folder), fault);
  }
}

}  // namespace
