#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "15-game/adventure/actions/AdvActionCodes.h"
#include "15-game/adventure/actions/AdvPlacement.h"
#include "15-game/screens/CAdvElementAction.h"

// The Create statements of the game's engine scripts: each builds one element node by its kind's rules and adds it
// under the host's parent node at `name`; with `regist` on, the node's full path joins the screen's name set of
// its kind. The values arrive checked by the statements' parser.

// A background: a colour, an image file's full path or a back class name; placed by x, y and its origins (its
// depth is a statement of its own).
struct CBackElement {
  std::string name;
  CScriptValue picture = MakeStringValue("");
  CScriptValue x = MakeStringValue("Center");
  CScriptValue y = MakeStringValue("Middle");
  CScriptValue originX = MakeStringValue("Default");
  CScriptValue originY = MakeStringValue("Default");
  bool regist = true;

  std::string Describe() const;
};

// A character pose, a face or a sprite: the character id (none for a sprite), an image file's full path or a class
// name (or nothing), and the placement with the depth.
struct CPoseElement {
  std::string name;
  std::string id;
  std::string picture;
  CAdvPlacement place;
  bool regist = true;

  std::string Describe() const;
};

class CCreateBackAction final : public CAdvElementAction {
 public:
  explicit CCreateBackAction(CBackElement element) : element_(std::move(element)) {}
  int GetTypeCode() const override { return kAdvActionCreateBack; }
  std::unique_ptr<CAdvElementAction> CloneSelf() const override { return std::make_unique<CCreateBackAction>(*this); }
  std::string DescribeFields() const override { return element_.Describe(); }
  void Execute(IScreenOwner& owner, CNodeBase& parent) override;
  const CBackElement& GetElement() const { return element_; }

 private:
  CBackElement element_;
};

// The three kinds that carry a depth differ only in their builder, their name set and their fault id (Execute).
template <int kTypeCode, typename Self>
class CCreatePoseAction : public CAdvElementAction {
 public:
  explicit CCreatePoseAction(CPoseElement element) : element_(std::move(element)) {}
  int GetTypeCode() const override { return kTypeCode; }
  std::unique_ptr<CAdvElementAction> CloneSelf() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
  std::string DescribeFields() const override { return element_.Describe(); }
  const CPoseElement& GetElement() const { return element_; }

 private:
  CPoseElement element_;
};

class CCreateCharAction final : public CCreatePoseAction<kAdvActionCreateChar, CCreateCharAction> {
 public:
  using CCreatePoseAction::CCreatePoseAction;
  void Execute(IScreenOwner& owner, CNodeBase& parent) override;
};

class CCreateFaceAction final : public CCreatePoseAction<kAdvActionCreateFace, CCreateFaceAction> {
 public:
  using CCreatePoseAction::CCreatePoseAction;
  void Execute(IScreenOwner& owner, CNodeBase& parent) override;
};

class CCreateSpriteAction final : public CCreatePoseAction<kAdvActionCreateSprite, CCreateSpriteAction> {
 public:
  using CCreatePoseAction::CCreatePoseAction;
  void Execute(IScreenOwner& owner, CNodeBase& parent) override;
};
