#pragma once

#include <cstdint>
#include <string>

#include "02-base/path/CPath.h"
#include "15-game/screens/SaveSlots.h"

// The rotating saves of the in-game screen: numbered slot files in the user-data folder, slot 1 the newest.

// Saves the global play data as the newest of the slots lowest..highest, moving each older one up a slot and
// dropping the one in the highest slot. The new save is written beside the slots first, so a failed write leaves
// every slot as it was. 0 ok; 4 the save failed (reported with the "Save Error" box; the shared save count and
// last-save time stay).
int SaveToSlot(std::int32_t highest, const char* format, std::int32_t lowest);

// The play data becomes the index-th existing quick save (0 the newest present): 0 ok, 1 no such save, 2 it could
// not be read ("Data Error" box; the play data stays).
int QuickLoad(std::int32_t index);

// The path of the newest existing quick save, or an empty path when there is none.
CPath FindNewestQuickSave();

// A new adventure scene begins: the play so far becomes a history step, the position names the scene, and the
// scene's start is remembered for a restart.
void BeginSceneRecord(const std::string& sceneName);
