/*
 * Puts a sprite on the field in two ways that share their preparation: the shown sprite is looked
 * up, and MakeSpriteNode builds the new node and settles the placement. CAddSpriteAction then
 * passes both on with its transition, CSpriteAction changes the object without one.
 */
#include "15-game/adventure/actions/SpriteActions.h"
#include "15-game/adventure/compiler/AdvSceneArgs.h"
#include "15-game/adventure/runtime/AdvSceneStatements.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/adventure/runtime/SceneNodeMakers.h"

namespace {

// Source-file id of the sprite effect's faults.
constexpr int kAddSpriteFileId = 38130;

// A sprite's position words measure it with its subtree, except a new sprite's in the effect form.
constexpr CFieldObjectKind kSprite{"Space/Field/___Temp_Sprite_",
                                   "Space/Field/___Temp_Sprite",
                                   "AddSprite",
                                   CDecorNameSets::kSprite,
                                   kSpriteNodeFileId,
                                   kAddSpriteFileId,
                                   true,
                                   false};

}  // namespace

void CAddSpriteAction::Execute(CAdventureView& view) {
  // A copy, because MakeSpriteNode rewrites the words in place. Written into sprite_, an "Intact"
  // turned into 400 would still be 400 when the action runs again with the sprite already shown.
  CAdvPlacement place = sprite_.place;
  CNodeBase* old = view.FindByPath(FieldObjectPath(sprite_.name));
  std::unique_ptr<CNodeBase> node =
      MakeSpriteNode(old, sprite_.picture, place.x, place.y, place.z, place.originX, place.originY);
  AppendFieldObjectEffect(view, sprite_.name, std::move(node), old, place, transition_, kSprite);
}

void CSpriteAction::Execute(CAdventureView& view) {
  CAdvPlacement place = sprite_.place;
  // Looked up before the node is built, as old decides whether "Intact" keeps the place.
  CNodeBase* old = view.FindByPath(FieldObjectPath(sprite_.name));
  std::unique_ptr<CNodeBase> node =
      MakeSpriteNode(old, sprite_.picture, place.x, place.y, place.z, place.originX, place.originY);
  ChangeFieldObjectNow(view, sprite_.name, std::move(node), old, place, kSprite);
}
