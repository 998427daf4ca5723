#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "15-game/adventure/actions/AdvPlacement.h"
#include "15-game/adventure/actions/AdvTransition.h"
#include "15-game/adventure/actions/CAdventureAction.h"

// A sprite is a free picture on the field, the node "Space/Field/<name>". The instant form changes the tree at
// once; the form with a transition builds the change as a work page and lets an effect thread cross from the old
// sprite to the new one. Running them belongs to the view.

// A sprite as its command resolved it: the node name, a sprite class name or an image file's full path, and its
// placement.
struct CSpritePicture {
  std::string name;
  std::string picture;
  CAdvPlacement place;

  std::string Describe() const;
};

class CSpriteAction final : public CAdventureAction {
 public:
  explicit CSpriteAction(CSpritePicture sprite) : sprite_(std::move(sprite)) {}
  int GetTypeCode() const override { return kAdvActionSprite; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CSpriteAction>(*this); }
  void Execute(CAdventureView& view) override;
  std::string DescribeFields() const override { return sprite_.Describe(); }

 private:
  CSpritePicture sprite_;
};

class CAddSpriteAction final : public CAdventureAction {
 public:
  CAddSpriteAction(CSpritePicture sprite, CAdvTransition transition)
      : sprite_(std::move(sprite)), transition_(std::move(transition)) {}
  int GetTypeCode() const override { return kAdvActionAddSprite; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CAddSpriteAction>(*this); }
  void Execute(CAdventureView& view) override;
  std::string DescribeFields() const override { return sprite_.Describe() + " " + transition_.Describe(); }

 private:
  CSpritePicture sprite_;
  CAdvTransition transition_;
};
