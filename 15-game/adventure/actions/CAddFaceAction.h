#pragma once

#include <memory>
#include <string>

#include "15-game/adventure/actions/AdvFieldText.h"
#include "15-game/adventure/actions/CAdventureAction.h"

// The face of the single speaker left of the message text: shown before a message, taken away after it ("None").
// Whether a face is new, replaces the one shown or leaves is decided when it runs, which belongs to the view.
class CAddFaceAction final : public CAdventureAction {
 public:
  // character: the speaker's id, empty without a single speaker. face: "None", "Default", a face class name of the
  // character or an image file's full path.
  CAddFaceAction(std::string character, std::string face) : character_(std::move(character)), face_(std::move(face)) {}
  int GetTypeCode() const override { return kAdvActionAddFace; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CAddFaceAction>(*this); }
  void Execute(CAdventureView& view) override;
  // "<character>" "<face>"
  std::string DescribeFields() const override { return QuoteField(character_) + " " + QuoteField(face_); }
  const std::string& GetFace() const { return face_; }

 private:
  std::string character_;
  std::string face_;
};
