/*
 * Shows a line of text with its voices, either in the message window or as a free text on the
 * field. Both forms first put the text into a node, then serialize that node for the back-log,
 * start the voices, give the view the text's tail and last call the helper script, which gets the
 * log command and the voice-wait flag. The order matters: the log needs the filled node, and the
 * tail needs the voice length. A replay takes a short cut for window messages only.
 */
#include <cmath>
#include <limits>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"
#include "07-app/config/GameConfig.h"
#include "09-scene/node/CImageNode.h"
#include "10-action/decor/AppearanceActions.h"
#include "10-action/decor/AppearanceEffects.h"
#include "10-action/decor/CMoveAction.h"
#include "11-textnodes/CDynamicText.h"
#include "11-textnodes/CText.h"
#include "15-game/adventure/actions/TextOutputActions.h"
#include "15-game/adventure/compiler/AdvPaths.h"
#include "15-game/adventure/runtime/AdvTextSetup.h"
#include "15-game/adventure/runtime/AdventureSystemLayer.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/CharacterVoices.h"

namespace {

constexpr int kMessageFileId = 38114;
constexpr int kPlateLine = 121;
constexpr int kNoMessageTextLine = 132;
constexpr int kTextOutFileId = 38134;
constexpr int kTextNameLine = 88;
constexpr int kVoiceWaitFileId = 38136;
constexpr int kVoiceWaitLine = 52;
constexpr const char* kNameHolder = "System/Message/Name";
constexpr const char* kNamePlate = "Image";

// Shared by all free texts of the process and handed to MakeFieldPath for each one.
std::int32_t gFreeTextCounter = 0;

const CMarkupWriteOptions kFullMarkup{true, true, true};

// The screen reads on by itself: not skipping, not replaying, in auto mode.
bool IsReadingOnAuto(CAdventureView& view) {
  const CGameScreen* screen = view.GetScreen();
  return screen != nullptr && screen->GetState() != kGameSkipping && !view.IsLoadSkip() && screen->GetAutoMode() == 2;
}

}  // namespace

// The length goes out through the parameter, and the result only says whether it is other than 0.
// Both Execute methods read the length and ignore the result.
bool CTextOutputAction::PlayTextVoices(CAdventureView& view, std::int32_t& length) const {
  // The in-game screen plays the voices on its own sound manager; a view without one (a tool's) asks its host.
  CGameScreen* screen = view.GetScreen();
  CScriptContext& stage = screen != nullptr ? static_cast<CScriptContext&>(*screen) : view;
  length = PlayCharacterVoice(stage, screen, ids_, voices_);
  return length != 0;
}

void CTextOutputAction::CallTextOut(CAdventureView& view, const CScriptCommand& log, const std::string& path) const {
  CScriptCommand out("TextOut");
  out.AddCommand("log", log);
  out.AddBool("voice_wait", ComputeVoiceWait(view));
  out.AddString("name", path);
  out.AddBool("skip", view.IsSkipping());
  view.CallHelperNow(out);
}

// Setting 1 never waits, 3 waits whenever the screen reads on in auto mode, and 2 does so only at
// normal speed. At a speed factor of 1.5 in auto mode, 2 gives false and 3 gives true. A text
// without voices never gets as far as the setting.
bool CTextOutputAction::ComputeVoiceWait(CAdventureView& view) const {
  if (voices_.empty()) {
    return false;
  }
  switch (GetGameConfig().VoiceWait) {
    case 1:
      return false;
    case 2:
      // IsReadingOnAuto has to stay on the left: it is false without a screen, which keeps
      // GetScreen() from being used as null.
      return IsReadingOnAuto(view) &&
             std::fabs(view.GetScreen()->GetSpeedFactor() - 1.0) <= std::numeric_limits<double>::epsilon();
    case 3:
      return IsReadingOnAuto(view);
    default:
      RaiseInternalError(kVoiceWaitFileId, kVoiceWaitLine);
  }
}

CScriptCommand CTextOutputAction::MakeLogCommand(const std::string& markup) const {
  CScriptCommand log("AddLog");
  // Lists travel as one string: the voices "a" and "b" become "a,b".
  log.AddString("id", JoinStrings(ids_, ","));
  log.AddString("text", markup);
  log.AddString("voice", JoinStrings(voices_, ","));
  log.AddString("name", logName_);
  return log;
}

void CTextOutAction::ResetCounterForTest() { gFreeTextCounter = 0; }

CDynamicText& CMessageAction::ShowInWindow(CAdventureView& view) const {
  const CCharacterDef* speaker = FindSingleSpeaker(GetIds());
  const CStyleDef* style = &ChooseTextStyle(style_, speaker, &CCharacterDef::messageStyle, "Message");
  // The window's name plate: the speaker's, none, or an image file.
  CPath plate;
  if (messageName_ == "Default") {
    // Without a single speaker the plate stays empty, so the window shows no name.
    if (speaker != nullptr) {
      plate = speaker->nameImage;
    }
  } else if (messageName_ != "None") {
    if (!IsFileName(messageName_)) {
      RaiseInternalError(kMessageFileId, kPlateLine);
    }
    plate = CPath(messageName_);
  }
  // A window without a name holder is passed over, while one without the text node stops the
  // program further down.
  if (CNodeBase* holder = view.FindByPath(kNameHolder)) {
    // The old plate goes even when no new one follows; otherwise the name of the previous speaker
    // would stay beside this message.
    if (holder->ExistsByPath(kNamePlate)) {
      holder->DeleteByPath(kNamePlate);
    }
    if (!plate.GetText().empty()) {
      auto image = std::make_unique<CImageNode>(0, 0, 0, 1, 0);
      image->SetFilePath(plate);
      // Taken before the move, since the holder owns the image afterwards.
      CImageNode* added = image.get();
      holder->AddChildByPath(kNamePlate, std::move(image));
      // Inserted as the stage inserts a node: a node that is only reset stays inactive and draws nothing.
      added->Reset();
      added->Start();
    }
  }
  CNodeBase* found = view.FindByPath(kMessageTextPath);
  auto* node = found != nullptr && found->GetTypeCode() == CDynamicText::kTypeCode ? dynamic_cast<CDynamicText*>(found)
                                                                                   : nullptr;
  if (node == nullptr) {
    RaiseInternalError(kMessageFileId, kNoMessageTextLine);
  }
  // The window keeps its own line spacing and ruby settings.
  CDynamicText::Settings& settings = node->GetSettings();
  // The settings are written before the text goes in, so that AddText already finds the new style
  // and spacing.
  settings.resourceFolder = GetImageBase();
  settings.baseStyle = style->style;
  settings.layout.charSpace = style->charSpace;
  settings.speedMultiplier = TypingFactor();
  node->SetText();
  node->AddText(GetText(), std::string());
  return *node;
}

void CMessageAction::Execute(CAdventureView& view) {
  if (view.IsLoadSkip()) {
    // A replay passes the message without voice, back-log line or wait, but leaves it in the window: where the
    // replay stops (a saved choice, the return to the last choice) the player sees what was on show then.
    ShowInWindow(view).SetTypingMode(CDynamicText::kTypedOut);
    view.CallHelperNow(CScriptCommand("MessageJump"));
    return;
  }
  CDynamicText* node = &ShowInWindow(view);
  // Serialized from the node and not from GetText(), so the window must have been filled before
  // this.
  const CScriptCommand log = MakeLogCommand(node->SerializeRange(0, kFullMarkup));
  std::int32_t length = 0;
  PlayTextVoices(view, length);
  // A length of 0 stands for no voice. The window's text passes null as the node, where a free
  // text passes its own.
  view.SetTextTail(nullptr, node->GetCharacterCount(), length != 0, IsVoiceLonger(length, node->GetTypingTime()));
  CScriptCommand out("MessageOut");
  out.AddCommand("log", log);
  out.AddBool("voice_wait", ComputeVoiceWait(view));
  out.AddInt("lines", node->GetLineCount());
  out.AddInt("first_line_height", node->GetFirstLineExtent());
  out.AddBool("skip", view.IsSkipping());
  view.CallHelperNow(out);
}

void CTextOutAction::Execute(CAdventureView& view) {
  const CCharacterDef* speaker = FindSingleSpeaker(GetIds());
  const CStyleDef& style = ChooseTextStyle(style_, speaker, &CCharacterDef::textStyle, "Text");
  auto text = std::make_unique<CText>(0, 0, z_, 0, 0, GetText());
  text->GetSettings().resourceFolder = GetImageBase();
  ApplyTextStyle(*text, style);
  text->GetSettings().speedMultiplier = TypingFactor();
  const std::string path = MakeFieldPath(view, name_, "Text", gFreeTextCounter, kTextOutFileId, kTextNameLine);
  // The view owns the text after the next line; this pointer serves the steps that follow.
  CText* node = text.get();
  view.AddChildByPath(path, std::move(text));
  node->Reset();
  node->Start();
  // The text was created at (0, 0); a move without time takes it to its place before it enters.
  CMoveAction move(0, x_, y_, false, false, 1, false, &easing::Linear);
  node->AddAction(&move);
  const CScriptCommand log = MakeLogCommand(node->ToMarkup(kFullMarkup));
  std::int32_t length = 0;
  PlayTextVoices(view, length);
  view.SetTextTail(node, node->GetGlyphCount(), length != 0, IsVoiceLonger(length, node->GetTotalTypingTime()));
  // The entrance comes after the move, so the text does not show at (0, 0) first.
  CEnterAction enter(0, ParseAppearanceEffect("Instant"), false, nullptr);
  node->AddAction(&enter);
  // The script gets the full path as the name, the same one under which the text was added.
  CallTextOut(view, log, path);
}
