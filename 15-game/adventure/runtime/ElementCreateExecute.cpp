// Execute of the Create statements of the game's engine scripts: the element is built by its kind's maker, takes
// its depth, is added under the host's parent node and placed at once; with `regist` its path joins the screen's
// name set of its kind.

#include <memory>
#include <string>

#include "02-base/errors/ErrorReport.h"
#include "09-scene/node/CNodeBase.h"
#include "15-game/adventure/actions/ElementCreateActions.h"
#include "15-game/adventure/runtime/AdvSceneStatements.h"
#include "15-game/adventure/runtime/SceneNodeMakers.h"
#include "15-game/data/CVisualClass.h"
#include "15-game/screens/CDecorNameSets.h"
#include "15-game/screens/CScreen.h"

namespace {

// Source-file ids of the three kinds with a depth, and the line of a depth that did not settle to an int.
constexpr int kCreateCharFileId = 38005;
constexpr int kCreateFaceFileId = 38007;
constexpr int kCreateSpriteFileId = 38009;
constexpr int kElementCreateExecuteDepthLine = 120;

// The node's placement, worked on by the maker.
struct CWorkingPlace {
  CScriptValue x;
  CScriptValue y;
  CScriptValue z;
  CScriptValue originX;
  CScriptValue originY;
};

CWorkingPlace WorkingCopy(const CAdvPlacement& place) {
  return {place.x, place.y, place.z, place.originX, place.originY};
}

void SetSettledDepth(CNodeBase& node, const CScriptValue& z, int fileId) {
  if (z.GetKind() != kKindInt) {
    RaiseInternalError(fileId, kElementCreateExecuteDepthLine);
  }
  node.SetDepth(z.GetInt());
}

// Steps the four kinds share once the node is built: under the parent at the name, reset and started, placed at
// once; the full path into the screen's name set when asked.
void AddElement(IScreenOwner& owner, CNodeBase& parent, const std::string& name, bool regist, CDecorNameSets::Kind kind,
                std::unique_ptr<CNodeBase> node, const CWorkingPlace& place) {
  CNodeBase& added = *node;
  parent.AddChildByPath(name, std::move(node));
  added.Reset();
  added.Start();
  PlaceNow(added, place.originX, place.originY, place.x, place.y, false);
  if (regist) {
    std::string path = parent.GetPath();
    if (!path.empty()) {
      path += "/";
    }
    owner.GetScreen().GetDecorNames().Insert(kind, path + name);
  }
}

}  // namespace

void CCreateBackAction::Execute(IScreenOwner& owner, CNodeBase& parent) {
  CWorkingPlace place{element_.x, element_.y, CScriptValue(), element_.originX, element_.originY};
  std::unique_ptr<CNodeBase> node = MakeBackNode(element_.picture, place.originX, place.originY);
  AddElement(owner, parent, element_.name, element_.regist, CDecorNameSets::kBack, std::move(node), place);
}

void CCreateCharAction::Execute(IScreenOwner& owner, CNodeBase& parent) {
  const CPoseElement& pose = GetElement();
  CWorkingPlace place = WorkingCopy(pose.place);
  std::unique_ptr<CNodeBase> node =
      MakeCharNode(pose.picture, nullptr, pose.id, place.x, place.y, place.z, place.originX, place.originY);
  SetSettledDepth(*node, place.z, kCreateCharFileId);
  AddElement(owner, parent, pose.name, pose.regist, CDecorNameSets::kChar, std::move(node), place);
}

void CCreateFaceAction::Execute(IScreenOwner& owner, CNodeBase& parent) {
  const CPoseElement& face = GetElement();
  CWorkingPlace place = WorkingCopy(face.place);
  const CVisualClass* visualClass = nullptr;
  std::unique_ptr<CNodeBase> node = MakeFaceNode(face.picture, face.id, visualClass);
  if (node == nullptr) {
    // "None", or "Default" without a default face: nothing to show, nothing to record.
    return;
  }
  SettleFacePlacement(node.get(), false, place.x, place.y, place.z, place.originX, place.originY, visualClass);
  SetSettledDepth(*node, place.z, kCreateFaceFileId);
  AddElement(owner, parent, face.name, face.regist, CDecorNameSets::kFace, std::move(node), place);
}

void CCreateSpriteAction::Execute(IScreenOwner& owner, CNodeBase& parent) {
  const CPoseElement& sprite = GetElement();
  CWorkingPlace place = WorkingCopy(sprite.place);
  std::unique_ptr<CNodeBase> node =
      MakeSpriteNode(nullptr, sprite.picture, place.x, place.y, place.z, place.originX, place.originY);
  SetSettledDepth(*node, place.z, kCreateSpriteFileId);
  AddElement(owner, parent, sprite.name, sprite.regist, CDecorNameSets::kSprite, std::move(node), place);
}
