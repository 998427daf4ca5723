#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "15-game/adventure/actions/AdvPlacement.h"
#include "15-game/adventure/actions/AdvTransition.h"
#include "15-game/adventure/actions/CAdventureAction.h"

// The background and the characters of a scene, the nodes "Space/Field/Back" and "Space/Field/<name>" below the
// adventure view. The instant forms replace the node at once; the forms with a transition build the new node under
// a temporary name and leave the change to an effect thread. Running them belongs to the view.

// A background as its command resolved it: a colour, a back class name or an image file's full path; position
// values or words; origins or "Default".
struct CBackPicture {
  CScriptValue picture;
  CScriptValue x;
  CScriptValue y;
  CScriptValue originX;
  CScriptValue originY;

  std::string Describe() const;
};

// A character as its command resolved it: the node name below "Space/Field", the character id, a class name of the
// character or an image file's full path, and its placement.
struct CCharPicture {
  std::string name;
  std::string id;
  std::string picture = "Default";
  CAdvPlacement place;

  std::string Describe() const;
};

class CBackAction final : public CAdventureAction {
 public:
  explicit CBackAction(CBackPicture back) : back_(std::move(back)) {}
  int GetTypeCode() const override { return kAdvActionBack; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CBackAction>(*this); }
  void Execute(CAdventureView& view) override;
  std::string DescribeFields() const override { return back_.Describe(); }

 private:
  CBackPicture back_;
};

class CAddBackAction final : public CAdventureAction {
 public:
  CAddBackAction(CBackPicture back, CAdvTransition transition)
      : back_(std::move(back)), transition_(std::move(transition)) {}
  int GetTypeCode() const override { return kAdvActionAddBack; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CAddBackAction>(*this); }
  void Execute(CAdventureView& view) override;
  std::string DescribeFields() const override { return back_.Describe() + " " + transition_.Describe(); }

 private:
  CBackPicture back_;
  CAdvTransition transition_;
};

class CCharAction final : public CAdventureAction {
 public:
  explicit CCharAction(CCharPicture character) : char_(std::move(character)) {}
  int GetTypeCode() const override { return kAdvActionChar; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CCharAction>(*this); }
  void Execute(CAdventureView& view) override;
  std::string DescribeFields() const override { return char_.Describe(); }

 private:
  CCharPicture char_;
};

class CAddCharAction final : public CAdventureAction {
 public:
  CAddCharAction(CCharPicture character, CAdvTransition transition)
      : char_(std::move(character)), transition_(std::move(transition)) {}
  int GetTypeCode() const override { return kAdvActionAddChar; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CAddCharAction>(*this); }
  void Execute(CAdventureView& view) override;
  std::string DescribeFields() const override { return char_.Describe() + " " + transition_.Describe(); }

 private:
  CCharPicture char_;
  CAdvTransition transition_;
};
