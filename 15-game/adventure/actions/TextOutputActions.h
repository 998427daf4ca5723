#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "05-script/CScriptCommand.h"
#include "05-script/CScriptValue.h"
#include "15-game/adventure/actions/CAdventureAction.h"

class CDynamicText;

// Text for the player: in the message window, as a free text on the field, or in a balloon (CBalloonAction). Every
// form holds who speaks, the text in mark-up, one voice per speaker and the names for the back log. Running them
// belongs to the view.
class CTextOutputAction : public CAdventureAction {
 public:
  const std::vector<std::string>& GetIds() const { return ids_; }
  const std::string& GetText() const { return text_; }
  // One per speaker: "None" or a voice file's relative path.
  const std::vector<std::string>& GetVoices() const { return voices_; }
  // The folder inline images of the text are found in.
  const std::string& GetImageBase() const { return imageBase_; }
  // [<ids>] "<text>" [<voices>] "<image base>" "<log name>"
  std::string DescribeFields() const override;

  // Plays the speakers' voices; length: the longest voice started in ms, 0 when none. Whether one started.
  bool PlayTextVoices(CAdventureView& view, std::int32_t& length) const;
  // Whether the text waits for its voice to end ("VoiceWait"); a setting outside 1..3 stops the program.
  bool ComputeVoiceWait(CAdventureView& view) const;
  // The back-log entry the helper script writes through its host call: "AddLog" with "id", "text", "voice" and
  // "name".
  CScriptCommand MakeLogCommand(const std::string& markup) const;
  // Hands a text put on the field (free text, balloon) to the helper's "TextOut" with its back-log entry and path.
  void CallTextOut(CAdventureView& view, const CScriptCommand& log, const std::string& path) const;

 protected:
  CTextOutputAction(std::vector<std::string> ids, std::string text, std::vector<std::string> voices,
                    std::string imageBase, std::string logName);
  // One speaker and one voice; an empty id or voice gives an empty list.
  CTextOutputAction(std::string imageBase, std::string text, const std::string& id, const std::string& voice,
                    std::string logName);
  CTextOutputAction(const CTextOutputAction&) = default;

 private:
  std::vector<std::string> ids_;
  std::string text_;
  std::vector<std::string> voices_;
  std::string imageBase_;
  std::string logName_;
};

// A speech in the message window.
class CMessageAction final : public CTextOutputAction {
 public:
  // messageName: the window's name plate, "Default", "None" or an image file's full path. style: a text-style id,
  // empty for the speaker's or the default one.
  CMessageAction(std::string text, std::vector<std::string> voices, std::vector<std::string> ids, std::string imageBase,
                 std::string messageName, std::string style, std::string logName);
  int GetTypeCode() const override { return kAdvActionMessage; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CMessageAction>(*this); }
  void Execute(CAdventureView& view) override;
  // The base's fields, "<message name>" "<style>".
  std::string DescribeFields() const override;
  const std::string& GetStyle() const { return style_; }

 private:
  // The speaker's name plate and the text in the message window (its text node, restarted on the text).
  CDynamicText& ShowInWindow(CAdventureView& view) const;

  std::string messageName_;
  std::string style_;
};

// A free text on the field.
class CTextOutAction final : public CTextOutputAction {
 public:
  // name: the node name below "Space/Field", empty for a numbered one. x, y: positions as the engine's Move takes
  // them. z: the depth.
  CTextOutAction(std::string imageBase, std::string text, const std::string& id, const std::string& voice,
                 std::string logName, std::string name, CScriptValue x, CScriptValue y, std::int32_t z,
                 std::string style);
  int GetTypeCode() const override { return kAdvActionTextOut; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CTextOutAction>(*this); }
  void Execute(CAdventureView& view) override;
  // The numbering of unnamed texts starts again at 0 (it runs for the whole program otherwise).
  static void ResetCounterForTest();
  // The base's fields, "<name>" <x> <y> <z> "<style>".
  std::string DescribeFields() const override;
  const std::string& GetName() const { return name_; }
  const CScriptValue& GetX() const { return x_; }
  const CScriptValue& GetY() const { return y_; }
  const std::string& GetStyle() const { return style_; }

 private:
  std::string name_;
  CScriptValue x_;
  CScriptValue y_;
  std::int32_t z_;
  std::string style_;
};
