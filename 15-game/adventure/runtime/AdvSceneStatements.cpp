/*
 * Puts new nodes on the field of an adventure view, either at once in the live tree or as
 * statements on the view's work page. ChangeFieldObjectNow swaps the nodes itself;
 * AppendFieldObjectEffect writes the create, placing, announcement and effect thread statements in
 * that order and closes the page with a return. When an object is replaced, both build the new
 * node under a temporary name, because the old node still holds the object's own path.
 */
#include "15-game/adventure/runtime/AdvSceneStatements.h"

#include "02-base/errors/ErrorReport.h"
#include "10-action/decor/AppearanceActions.h"
#include "10-action/decor/CMoveAction.h"
#include "10-action/flow/CSystemAction.h"
#include "10-action/lifecycle/NodeSettingActions.h"
#include "10-action/lifecycle/NodeTreeActions.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/AdvActionCodes.h"
#include "15-game/adventure/compiler/AdvSceneArgs.h"
#include "15-game/adventure/compiler/AdvStatements.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/screens/CGameScreen.h"

namespace {

constexpr int kInstantDepthLine = 96;
constexpr int kEffectDepthLine = 150;

std::unique_ptr<CMoveAction> MoveAtOnce(const CScriptValue& x, const CScriptValue& y, bool treeBounds) {
  return std::make_unique<CMoveAction>(0, x, y, false, false, 1, treeBounds, nullptr);
}

std::string FullPath(CAdventureView& view, const std::string& path) { return view.GetPath() + "/" + path; }

}  // namespace

// The create statement must come first, since the other two find their target by path. The page
// takes over the node.
void AppendPlacedCreate(CCompiledBlock& page, const std::string& path, std::unique_ptr<CNodeBase> node,
                        const CScriptValue& originX, const CScriptValue& originY, const CScriptValue& x,
                        const CScriptValue& y, bool treeBounds) {
  page.AppendStatement(std::make_unique<CCreateAction>(path, std::move(node)));
  page.AppendNamedStatement(path, std::make_unique<CSetOriginAction>(originX, originY, false));
  page.AppendNamedStatement(path, MoveAtOnce(x, y, treeBounds));
}

void PlaceNow(CNodeBase& node, const CScriptValue& originX, const CScriptValue& originY, const CScriptValue& x,
              const CScriptValue& y, bool treeBounds) {
  CSetOriginAction origin(originX, originY, false);
  // Both actions are temporary: the origin dies with this function, the move at the end of its
  // statement. AddAction must therefore be finished with them when it returns.
  node.AddAction(&origin);
  node.AddAction(MoveAtOnce(x, y, treeBounds).get());
}

// The reference is taken before the pointer is moved away; afterwards the view's tree holds the
// node.
CNodeBase& AddStarted(CAdventureView& view, const std::string& path, std::unique_ptr<CNodeBase> node) {
  CNodeBase& added = *node;
  view.AddChildByPath(path, std::move(node));
  added.Reset();
  added.Start();
  return added;
}

void AppendActionEffect(CAdventureView& view, CCompiledBlock& page, const std::string& path, const std::string& oldPath,
                        const std::string& newPath, const CAdvTransition& transition) {
  CScriptCommand call("ActionEffect");
  call.AddString("old", oldPath);
  call.AddString("new", newPath);
  call.AddInt("time", transition.time);
  call.AddString("step", GetEasingName(transition.easing));
  const std::string thread = "@Action-" + path;
  const CAdvCallDefTable& defined = view.GetActionEffects();
  const auto found = defined.find(transition.effect.GetName());
  if (found == defined.end()) {
    // Only the four arguments above go to the helper; those of the effect command itself are
    // merged only when a definition exists.
    AppendThreadCreate(page, thread, std::string(kAdvHelperScript), call);
    return;
  }
  // A copy, so that merging leaves the view's definition unchanged for the next effect that uses
  // it.
  CScriptCommand merged = found->second->command;
  call.MergeInto(merged);
  transition.effect.MergeInto(merged);
  AppendThreadCreate(page, thread, found->second->path.GetRelativePath(), merged);
}

void AppendAnnouncement(CAdventureView& view, CCompiledBlock& page, const char* event, const std::string& path) {
  CScriptCommand order(event);
  order.AddString("name", FullPath(view, path));
  page.AppendStatement(std::make_unique<CSystemAction>(std::move(order)));
}

void RecordFieldName(CAdventureView& view, CDecorNameSets::Kind kind, const std::string& path) {
  if (CGameScreen* screen = view.GetScreen()) {
    screen->GetDecorNames().Insert(kind, FullPath(view, path));
  }
}

void DropRunningEffect(CNodeBase& node) {
  CDropEffectAction drop;
  node.AddAction(&drop);
}

void ChangeFieldObjectNow(CAdventureView& view, const std::string& name, std::unique_ptr<CNodeBase> node,
                          CNodeBase* old, const CAdvPlacement& place, const CFieldObjectKind& kind) {
  const std::string path = FieldObjectPath(name);
  CNodeBase& added = *node;
  if (old != nullptr) {
    added.SetPosition(old->GetPosX(), old->GetPosY());
    // The old node has to stay in the tree until the new one has its depth, because a void z takes
    // the drawing place from it. Then the delete frees the path and the rename claims it; the
    // other way round, two nodes would compete for one path.
    AddStarted(view, kind.tempPath, std::move(node));
    if (place.z.GetKind() == kKindVoid) {
      old->GetParent()->PlaceBelowSibling(&added, old);
    } else if (place.z.GetKind() == kKindInt) {
      added.SetDepth(place.z.GetInt());
    } else {
      RaiseInternalError(kind.depthFileId, kInstantDepthLine);
    }
    view.DeleteByPath(path);
    view.RenameByPath(kind.tempPath, path);
  } else {
    // Without an old node there is no drawing place to inherit, so a void z is an error here.
    if (place.z.GetKind() != kKindInt) {
      RaiseInternalError(kind.depthFileId, kInstantDepthLine);
    }
    added.SetDepth(place.z.GetInt());
    AddStarted(view, path, std::move(node));
  }
  PlaceNow(added, place.originX, place.originY, place.x, place.y, kind.treeBoundsReplacing);
  RecordFieldName(view, kind.names, path);
}

void AppendFieldObjectEffect(CAdventureView& view, const std::string& name, std::unique_ptr<CNodeBase> node,
                             CNodeBase* old, const CAdvPlacement& place, const CAdvTransition& transition,
                             const CFieldObjectKind& kind) {
  const std::string path = FieldObjectPath(name);
  // A void z is accepted only with an old node to take the place from. For example, void with a
  // null old gives keepPlace false and raises the error before anything is changed.
  const bool keepPlace = old != nullptr && place.z.GetKind() == kKindVoid;
  if (!keepPlace && place.z.GetKind() != kKindInt) {
    RaiseInternalError(kind.effectDepthFileId, kEffectDepthLine);
  }
  if (old != nullptr) {
    DropRunningEffect(*old);
  }
  CCompiledBlock& page = view.GetWorkPage();
  if (!keepPlace) {
    node->SetDepth(place.z.GetInt());
  }
  if (old != nullptr) {
    const std::string temp = kind.tempPrefix + name;
    node->SetPosition(old->GetPosX(), old->GetPosY());
    // Runs now, while the create below is only a statement on the page, so a node left under the
    // temporary name is gone before the new one is created.
    view.DeleteByPath(temp);
    AppendPlacedCreate(page, temp, std::move(node), place.originX, place.originY, place.x, place.y,
                       kind.treeBoundsReplacing);
    if (keepPlace) {
      page.AppendNamedStatement(temp, std::make_unique<CNamedDecorAction>(name));
    }
    AppendAnnouncement(view, page, kind.event, temp);
    // The thread is named after the object's own path, not the temporary one, so replacing and
    // creating an object use the same thread name. Both nodes are left in place here for the
    // effect to cross between.
    AppendActionEffect(view, page, path, path, temp, transition);
  } else {
    AppendPlacedCreate(page, path, std::move(node), place.originX, place.originY, place.x, place.y, kind.treeBoundsNew);
    AppendAnnouncement(view, page, kind.event, path);
    AppendActionEffect(view, page, path, std::string(), path, transition);
  }
  CAdventureView::AppendReturn(page);
}
