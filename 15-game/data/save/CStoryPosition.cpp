/*
 * Saves and restores a story position through one routine for both directions, in which a count
 * precedes the call levels and the per-file variables. Reading replaces what the object held.
 */
#include "15-game/data/save/CStoryPosition.h"

#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/SaveStreams.h"

void CStoryPosition::Reset() {
  name.clear();
  index = 0;
  variables.Clear();
  fileVariables.clear();
}

void CStoryPosition::Serialize(CBinaryStream& stream) {
  stream.TransferString(name);
  stream.Transfer(index);
  COwnedList<CScriptCallLevel>& levels = variables.GetLevels();
  // A call level holds at least its block count.
  const std::int32_t levelCount = TransferCount(stream, levels.size(), 4);
  if (stream.IsWriting()) {
    for (const auto& level : levels) {
      level->Serialize(stream);
    }
  } else {
    // The loop below goes on using the levels reference, so this call must empty the table's list
    // in place.
    variables.Clear();
    for (std::int32_t i = 0; i < levelCount; ++i) {
      auto level = std::make_unique<CScriptCallLevel>();
      // A level joins the list only once it is fully read, so a read error leaves no half-filled
      // level there.
      level->Serialize(stream);
      levels.push_back(std::move(level));
    }
  }
  // A key's 0 byte and the member count.
  const std::int32_t fileCount = TransferCount(stream, fileVariables.size(), 5);
  if (stream.IsWriting()) {
    for (auto& [key, members] : fileVariables) {
      std::string path = key;
      stream.TransferString(path);
      members.Serialize(stream);
    }
    return;
  }
  fileVariables.clear();
  for (std::int32_t i = 0; i < fileCount; ++i) {
    std::string key;
    stream.TransferString(key);
    fileVariables[key].Serialize(stream);
  }
}
