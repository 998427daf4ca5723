#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "15-game/adventure/actions/TextOutputActions.h"

// The look and place of a speech balloon as its command resolved them.
struct CBalloonLook {
  std::string name;                       // node name below "Space/Field"; empty for a numbered one
  CScriptValue x;                         // a position, or "Auto"
  CScriptValue y;                         // a position, or "Auto"
  CScriptValue z;                         // an int depth, "Back" or "Front"
  CScriptValue w;                         // an int width, or "Auto"
  CScriptValue h;                         // an int height, or "Auto"
  CScriptValue shape;                     // "Auto", a shape name, or a command named by the shape with its options
  CScriptValue tail;                      // an int, "Auto" or "None"
  std::string effect;                     // the appearance effect's name
  std::int32_t rimShape = 3;              // rim style code: None 1, Vivide 2, Fade 3, Shadow 4
  std::uint32_t bodyColor = 0xF5FFFFFFu;  // 0xAARRGGBB
  std::uint32_t rimColor = 0xFF000000u;   // 0xAARRGGBB
  std::string style;                      // a text-style id, empty for the speaker's or the default one

  // "<name>" <x> <y> <z> <w> <h> <shape> <tail> "<effect>" <rim shape> <body colour> <rim colour> "<style>"
  std::string Describe() const;
};

// A speech balloon on the field, pointing at its speaker. In an action block it hands its text to the block's
// presentation ("TextAction") instead of "TextOut". Running it belongs to the view.
class CBalloonAction final : public CTextOutputAction {
 public:
  CBalloonAction(std::string imageBase, std::string text, const std::string& id, const std::string& voice,
                 std::string logName, CBalloonLook look, bool actionPresentation);
  int GetTypeCode() const override { return kAdvActionBalloon; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CBalloonAction>(*this); }
  void Execute(CAdventureView& view) override;
  // The numbering of unnamed balloons starts again at 0 (it runs for the whole program otherwise).
  static void ResetCounterForTest();
  // The automatic x of a balloon of that width beside a speaker standing at cx.
  static std::int32_t PlaceBesideSpeaker(std::int32_t cx, std::int32_t width);
  // The base's fields, the look, <action presentation>.
  std::string DescribeFields() const override;

 private:
  CBalloonLook look_;
  bool actionPresentation_;
};
