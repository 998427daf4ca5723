#include <string>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/node/CSnapshotNode.h"
#include "09-scene/redraw/CDirtyGrid.h"
#include "11-textnodes/CDynamicText.h"
#include "15-game/adventure/runtime/AdventureSystemLayer.h"
#include "15-game/adventure/runtime/AdventureTrace.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CPlayData.h"

namespace {

constexpr int kSkipLoopLine = 388;
constexpr std::int32_t kMessageWidth = 640;

std::string StringArg(const CScriptCommand& command, std::string_view name) {
  const CScriptArg* arg = command.FindArg(name);
  return arg != nullptr && arg->GetValue().GetKind() == kKindString ? arg->GetValue().GetString() : std::string();
}

std::int32_t IntArg(const CScriptCommand& command, std::string_view name) {
  const CScriptArg* arg = command.FindArg(name);
  return arg != nullptr && arg->GetValue().GetKind() == kKindInt ? arg->GetValue().GetInt() : 0;
}

}  // namespace

void CAdventureView::SystemCommand(const CScriptCommand& order) { HandleHostCall(order); }

void CAdventureView::HandleHostCall(const CScriptCommand& command) {
  AdventureTrace().OnHostCall(command);
  const std::string& name = command.GetName();
  if (name == "AddLog") {
    AddLog(command);
  } else if (name == "SetInvalidToSnapshot") {
    SetInvalidToSnapshot();
  } else if (name == "InitializeMessageBack") {
    InitializeMessageBack();
  } else if (name == "SkipAllThread") {
    SkipAllThreads();
  } else if (name == "ResizeMessage") {
    ResizeMessage(command);
  } else {
    CSubStage::SystemCommand(command);
  }
}

void CAdventureView::AddLog(const CScriptCommand& command) {
  if (IsLoadSkip()) {
    return;
  }
  const std::string id = StringArg(command, "id");
  CBackLog& log = GetPlayData().GetBackLog();
  if (id.empty()) {
    log.AddText(StringArg(command, "text"));
    return;
  }
  std::vector<std::string> ids;
  std::vector<std::string> voices;
  SplitString(id, ',', ids);
  SplitString(StringArg(command, "voice"), ',', voices);
  log.AddSpokenLines(ids, StringArg(command, "name"), StringArg(command, "text"), voices);
}

void CAdventureView::SetInvalidToSnapshot() {
  auto* oldShot = dynamic_cast<CSnapshotNode*>(FindByPath("Space/SnapshotOld"));
  auto* newShot = dynamic_cast<CSnapshotNode*>(FindByPath("Space/SnapshotNew"));
  if (oldShot == nullptr || newShot == nullptr) {
    return;
  }
  CDirtyGrid grid;
  grid.Init(800, 600, 800, 600);
  const CRect screen{0, 0, 800, 600};
  const CTransform2D identity;
  CollectRedraw(grid, identity, &screen, true);
  CRect changed;
  for (const CDirtyGrid::Tile& tile : grid.GetTiles()) {
    const CRect dirty = tile.full ? tile.rect : tile.dirty;
    if (!dirty.IsEmpty()) {
      changed = changed.IsEmpty() ? dirty : CRect::Union(changed, dirty);
    }
  }
  oldShot->SetClipRect(changed);
  newShot->SetClipRect(changed);
}

void CAdventureView::InitializeMessageBack() {
  const auto& backs = GetGameDatabase().GetTables().GetMessageBackTable();
  const auto found = backs.find("Default");
  if (found == backs.end()) {
    return;
  }
  CScriptCommand call("SetMessageBack");
  call.AddString("image", found->second.path.GetFullPath());
  CallHelperNow(call);
}

void CAdventureView::SkipAllThreads() {
  skippingThreads_ = true;
  // A thread that never ends would keep the loop going for ever: after the limit the player is asked, and going
  // on leaves the threads running.
  for (int frames = 0; skippingThreads_ && GetRunningThreadCount() > 0; ++frames) {
    if (frames == kSkipFrameLimit) {
      ReportInfiniteLoop(kFileId, kSkipLoopLine, 0);
      break;
    }
    Update(kSkipFrameMs);
  }
  skippingThreads_ = false;
}

void CAdventureView::ResizeMessage(const CScriptCommand& command) {
  CNodeBase* node = FindByPath(kMessageTextPath);
  auto* text =
      node != nullptr && node->GetTypeCode() == CDynamicText::kTypeCode ? dynamic_cast<CDynamicText*>(node) : nullptr;
  if (text == nullptr) {
    return;
  }
  text->SetTextWithSize(kMessageWidth, 0);
  text->GetSettings().layout.indentAll = IntArg(command, "indent");
}
