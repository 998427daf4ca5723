/*
 * Builds the nodes for backgrounds, characters, faces and sprites from a class name or an image
 * file, and turns the placement words into values the caller can apply. The back, character and
 * sprite builders follow one path: pick the source, build the node, Ground it, then settle the
 * origins, with the stage placement settled before them for characters and sprites. Faces split
 * this in two, so the class found by MakeFaceNode has to be carried over to SettleFacePlacement.
 * Backgrounds and sprites also record in the share data what the player has seen; characters and
 * faces do not.
 */
#include "15-game/adventure/runtime/SceneNodeMakers.h"

#include <cstdint>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/text/SjisString.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CImageNode.h"
#include "15-game/adventure/compiler/AdvPaths.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/CVisualClass.h"
#include "15-game/data/save/CShareData.h"

namespace {

// These numbers go to RaiseInternalError beside the builder's file id and tell its checks apart,
// so two checks of one builder must not share a number.
constexpr int kSceneNodeMakersBackClassLine = 40;
constexpr int kSceneNodeMakersBackKindLine = 46;
constexpr int kSceneNodeMakersCharClassLine = 30;
constexpr int kCharDepthLine = 52;
constexpr int kFaceDefaultLine = 22;
constexpr int kSceneNodeMakersFaceClassLine = 31;
constexpr int kSceneNodeMakersSpriteClassLine = 18;
constexpr int kSpriteDepthLine = 44;

constexpr std::int32_t kSceneNodeMakersScreenWidth = 800;
constexpr std::int32_t kScreenHeight = 600;
constexpr std::int32_t kFieldDepth = 1000;
constexpr int kNormalBlend = 1;
constexpr std::uint8_t kNearest = 0;

std::unique_ptr<CNodeBase> MakeImageNode(const std::string& path) {
  auto node = std::make_unique<CImageNode>(0, 0, 0, kNormalBlend, kNearest);
  node->SetFilePath(CPath(path));
  return node;
}

// What every field node starts from: the origin of its parent, the given depth, and the stage told when it goes.
void Ground(CNodeBase& node, std::int32_t depth) {
  node.SetPosition(0.0, 0.0);
  node.SetDepth(depth);
  node.SetTracked(true);
}

// A picture class's image counts as used.
void MarkClassImageUsed(const CVisualClass& visualClass) {
  if (visualClass.GetKind() == CVisualClass::kImage || visualClass.GetKind() == CVisualClass::kFrame) {
    // The cast holds only while both kinds tested above are CImageClass or derived from it; a kind
    // added to the test must be one too.
    GetShareData().MarkImageUsed(static_cast<const CImageClass&>(visualClass).imagePath);
  }
}

// "Default" origins take the class's values, else the kind's own.
void SettleOrigins(const CVisualClass* visualClass, CScriptValue& originX, CScriptValue& originY, const char* plainY) {
  // Each axis is settled by itself, and a value other than "Default" passes through. With x
  // "Default" and y already given, only x is taken from the class.
  if (IsWord(originX, "Default")) {
    originX = visualClass != nullptr ? visualClass->ox : MakeStringValue("Center");
  }
  if (IsWord(originY, "Default")) {
    originY = visualClass != nullptr ? visualClass->oy : MakeStringValue(plainY);
  }
}

// The x words of characters and sprites.
void SettleStageX(CScriptValue& x) {
  // A value that matches none of the three words stays as it came, such as a plain number or the
  // "Intact" of a node that exists.
  static constexpr std::pair<const char*, std::int32_t> kPlaces[] = {{"L", 200}, {"C", 400}, {"R", 600}};
  for (const auto& [word, place] : kPlaces) {
    if (IsWord(x, word)) {
      x = MakeIntValue(place);
      return;
    }
  }
}

// The placement words of characters and sprites; a node that exists keeps its place, a new one stands at (x, y).
void SettleStagePlacement(const CNodeBase* existing, std::int32_t newX, std::int32_t newY, CScriptValue& x,
                          CScriptValue& y, CScriptValue& z, int fileId, int depthLine) {
  // Only a new node needs numbers here. A new character with x "R" and y "Intact" ends at 600 and
  // 600: y is filled in now, x by SettleStageX. For an existing node "Intact" is left for the
  // caller to act on.
  if (existing == nullptr) {
    if (IsWord(x, "Intact")) {
      x = MakeIntValue(newX);
    }
    if (IsWord(y, "Intact")) {
      y = MakeIntValue(newY);
    }
  }
  SettleStageX(x);
  // "Intact" has to be tested first: it is a word, so the int check below would stop the program
  // on it.
  if (IsWord(z, "Intact")) {
    z = existing != nullptr ? MakeVoidValue() : MakeIntValue(kFieldDepth);
  } else if (z.GetKind() != kKindInt) {
    RaiseInternalError(fileId, depthLine);
  }
}

}  // namespace

// The kind of the value decides first, then whether a string looks like a file name. visualClass
// stays null for colours and files, which sends SettleOrigins to the plain words.
std::unique_ptr<CNodeBase> MakeBackNode(const CScriptValue& picture, CScriptValue& originX, CScriptValue& originY) {
  std::unique_ptr<CNodeBase> node;
  const CVisualClass* visualClass = nullptr;
  if (picture.GetKind() == kKindColor) {
    node = std::make_unique<CColorNode>(0, 0, 0, kSceneNodeMakersScreenWidth, kScreenHeight, picture.GetColor(),
                                        kNormalBlend);
  } else if (picture.GetKind() == kKindString && !IsFileName(picture.GetString())) {
    const std::string& name = picture.GetString();
    CClassRegistry& registry = GetClassRegistry();
    visualClass = registry.FindBackClass(name);
    if (visualClass != nullptr) {
      node = visualClass->CreateNode(registry, false);
    }
    // One check covers both an unknown name and a class that yields no node. It also guards the
    // use of visualClass below, since a node here can only have come from a class.
    if (node == nullptr) {
      RaiseInternalError(kBackNodeFileId, kSceneNodeMakersBackClassLine);
    }
    GetShareData().MarkGalleryGraphicSeen(name);
    MarkClassImageUsed(*visualClass);
  } else if (picture.GetKind() == kKindString) {
    node = MakeImageNode(picture.GetString());
    GetShareData().MarkImageUsed(CPath(picture.GetString()));
  } else {
    RaiseInternalError(kBackNodeFileId, kSceneNodeMakersBackKindLine);
  }
  // Comes after the node is built, so that a position or depth set while the class made it gives
  // way to the common ones.
  Ground(*node, 0);
  SettleOrigins(visualClass, originX, originY, "Middle");
  return node;
}

// The class lookup takes the character id as well as the picture name, while a file name is used
// without the id.
std::unique_ptr<CNodeBase> MakeCharNode(const std::string& picture, const CNodeBase* existing, const std::string& id,
                                        CScriptValue& x, CScriptValue& y, CScriptValue& z, CScriptValue& originX,
                                        CScriptValue& originY) {
  std::unique_ptr<CNodeBase> node;
  const CVisualClass* visualClass = nullptr;
  if (!IsFileName(picture)) {
    CClassRegistry& registry = GetClassRegistry();
    visualClass = registry.FindClass(id, picture);
    if (visualClass != nullptr) {
      node = visualClass->CreateNode(registry, false);
    }
    if (node == nullptr) {
      RaiseInternalError(kCharNodeFileId, kSceneNodeMakersCharClassLine);
    }
  } else {
    node = MakeImageNode(picture);
  }
  Ground(*node, kFieldDepth);
  // With the origins "Center" and "Bottom", 400 and 600 put a new character at the middle of the
  // lower edge of the 800 x 600 screen.
  SettleStagePlacement(existing, 400, 600, x, y, z, kCharNodeFileId, kCharDepthLine);
  SettleOrigins(visualClass, originX, originY, "Bottom");
  return node;
}

// Null is a regular answer here and means no face, so callers must test for it. A named face is
// strict: if its class is missing the program stops. "Default" is lenient and gives null.
std::unique_ptr<CNodeBase> MakeFaceNode(const std::string& face, const std::string& character,
                                        const CVisualClass*& visualClass) {
  // Cleared first, so that the early returns never leave the caller with a class from elsewhere.
  visualClass = nullptr;
  if (face == "None") {
    return nullptr;
  }
  CClassRegistry& registry = GetClassRegistry();
  if (face != "Default") {
    if (IsFileName(face)) {
      return MakeImageNode(face);
    }
    visualClass = registry.FindFaceClass(character, face);
    std::unique_ptr<CNodeBase> node = visualClass != nullptr ? visualClass->CreateNode(registry, false) : nullptr;
    if (node == nullptr) {
      RaiseInternalError(kFaceNodeFileId, kSceneNodeMakersFaceClassLine);
    }
    return node;
  }
  if (character.empty()) {
    return nullptr;
  }
  visualClass = registry.FindFaceClass(character, "Default");
  if (visualClass == nullptr) {
    return nullptr;
  }
  std::unique_ptr<CNodeBase> node = visualClass->CreateNode(registry, false);
  // A missing "Default" class is accepted above, but one that exists and yields no node is a
  // fault.
  if (node == nullptr) {
    RaiseInternalError(kFaceNodeFileId, kFaceDefaultLine);
  }
  return node;
}

// Unlike Ground this sets no position; that is left to the placement words. A first face with x
// "Intact" and a given y gets "InLeft" and keeps its y.
void SettleFacePlacement(CNodeBase* node, bool faceShown, CScriptValue& x, CScriptValue& y, const CScriptValue& depth,
                         CScriptValue& originX, CScriptValue& originY, const CVisualClass* visualClass) {
  if (node != nullptr) {
    node->SetTracked(true);
    node->SetDepth(depth.GetInt());
  }
  if (!faceShown) {
    if (IsWord(x, "Intact")) {
      x = MakeStringValue("InLeft");
    }
    if (IsWord(y, "Intact")) {
      y = MakeStringValue("InBottom");
    }
  }
  SettleOrigins(visualClass, originX, originY, "Bottom");
}

std::unique_ptr<CNodeBase> MakeSpriteNode(const CNodeBase* old, const std::string& obj, CScriptValue& x,
                                          CScriptValue& y, CScriptValue& z, CScriptValue& originX,
                                          CScriptValue& originY) {
  std::unique_ptr<CNodeBase> node;
  const CVisualClass* visualClass = nullptr;
  if (!IsFileName(obj)) {
    CClassRegistry& registry = GetClassRegistry();
    visualClass = registry.FindSpriteClass(obj);
    if (visualClass != nullptr) {
      node = visualClass->CreateNode(registry, true);
    }
    if (node == nullptr) {
      RaiseInternalError(kSpriteNodeFileId, kSceneNodeMakersSpriteClassLine);
    }
    GetShareData().MarkGalleryGraphicSeen(obj);
    MarkClassImageUsed(*visualClass);
  } else {
    node = MakeImageNode(obj);
    GetShareData().MarkImageUsed(CPath(obj));
  }
  Ground(*node, kFieldDepth);
  // With the origins "Center" and "Middle", 400 and 300 put a new sprite at the centre of the
  // screen.
  SettleStagePlacement(old, 400, 300, x, y, z, kSpriteNodeFileId, kSpriteDepthLine);
  SettleOrigins(visualClass, originX, originY, "Middle");
  return node;
}
