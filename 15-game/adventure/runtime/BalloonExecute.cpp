/*
 * Puts a balloon with text on the adventure view's field from the look values of a script action.
 * Execute resolves and checks the look, builds the balloon, inserts and resets it, and only then
 * places it, because automatic placement needs its laid-out size. After that it starts the voices,
 * gives the view the text's tail, starts the entrance and passes on the text's markup for the log.
 * A value of the wrong kind raises an internal error with the file id and one of the line
 * constants.
 */
#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "06-text/balloon/BalloonPaddingTable.h"
#include "06-text/balloon/BalloonShapes.h"
#include "07-app/config/GameConfig.h"
#include "10-action/decor/AppearanceActions.h"
#include "10-action/decor/AppearanceEffects.h"
#include "10-action/decor/CMoveAction.h"
#include "11-textnodes/CBalloon.h"
#include "11-textnodes/CText.h"
#include "15-game/adventure/actions/CBalloonAction.h"
#include "15-game/adventure/runtime/AdvTextSetup.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/data/CGameDatabase.h"

namespace {

constexpr int kBalloonFileId = 38074;
constexpr int kBalloonExecuteShapeKindLine = 61;
constexpr int kPaddingLine = 66;
constexpr int kBalloonExecuteDepthLine = 74;
constexpr int kBalloonExecuteWidthLine = 82;
constexpr int kHeightLine = 84;
constexpr int kBalloonExecuteTailLine = 92;
constexpr int kNameLine = 118;

constexpr std::int32_t kBackDepth = 500;
constexpr std::int32_t kFrontDepth = 1500;
constexpr std::int32_t kAutoY = 50;
constexpr std::int32_t kScreenWidth = 800;
constexpr std::int32_t kEnterMs = 300;
// An automatic tail points down, toward the speaker below the balloon.
constexpr std::int32_t kAutoTailAngle = 270;
// Text timing "After": the text shows when the balloon has entered.
constexpr std::int32_t kTextAfterEntrance = 2;

// Program-wide rather than per view; Execute passes it to MakeFieldPath together with the look's
// name.
std::int32_t gBalloonCounter = 0;

// An int, or the word (then `automatic` is set); anything else stops the program at the line.
std::int32_t IntOrWord(const CScriptValue& value, const char* word, bool& automatic, int line) {
  automatic = false;
  if (value.GetKind() == kKindInt) {
    return value.GetInt();
  }
  if (!IsWord(value, word)) {
    RaiseInternalError(kBalloonFileId, line);
  }
  // The 0 returned with the flag set is no measurement: the caller must look at `automatic`, since
  // a script may also give a plain 0.
  automatic = true;
  return 0;
}

}  // namespace

void CBalloonAction::ResetCounterForTest() { gBalloonCounter = 0; }

// The x of a balloon beside its speaker standing at cx: left of a speaker on the right half, right of one on the
// left half, shifted in by 100 for wide balloons, and kept on the screen.
std::int32_t CBalloonAction::PlaceBesideSpeaker(std::int32_t cx, std::int32_t width) {
  // In 64 bits: a script may give any width and a speaker may stand anywhere.
  const std::int64_t c = cx;
  const std::int64_t w = width;
  std::int64_t x = 0;
  // A speaker at exactly 400 counts as standing on the right half. With width 300, a speaker at
  // 200 gives x = 100 and one at 600 gives 600 - 300 + 100 = 400; with width 150 they give 200 and
  // 450.
  if (c < kScreenWidth / 2) {
    x = w > 199 ? c - 100 : c;
  } else {
    x = w < 200 ? c - w : c - w + 100;
  }
  if (x < 0) {
    x = 0;
  }
  // The right edge is checked last and wins: for a speaker at 50, a balloon 900 wide is first held
  // at 0 and then moved to 800 - 900 = -100.
  if (x + w > kScreenWidth) {
    x = kScreenWidth - w;
  }
  return ClampToInt32(x);
}

void CBalloonAction::Execute(CAdventureView& view) {
  const CBalloonLook& look = look_;
  const CCharacterDef* speaker = FindSingleSpeaker(GetIds());
  const CStyleDef& style = ChooseTextStyle(look.style, speaker, &CCharacterDef::balloonStyle, "Balloon");
  const std::string defaultShape = speaker != nullptr ? speaker->balloonShape : std::string("PolyRect");

  CScriptCommand shape;
  // A plain name becomes a command with nothing but that name, while a command value is copied
  // whole. "Auto" is recognised only as a plain string.
  if (look.shape.GetKind() == kKindString) {
    shape.SetName(look.shape.GetString() == "Auto" ? defaultShape : look.shape.GetString());
  } else if (look.shape.GetKind() == kKindCommand) {
    shape = *look.shape.GetCommand();
  } else {
    RaiseInternalError(kBalloonFileId, kBalloonExecuteShapeKindLine);
  }
  // Checked before anything is built: every shape used here needs an entry in the padding table.
  if (GetBalloonPaddings().Find(BalloonShapeFromName(shape.GetName())) == nullptr) {
    RaiseInternalError(kBalloonFileId, kPaddingLine);
  }
  std::int32_t depth = 0;
  if (look.z.GetKind() == kKindInt) {
    depth = look.z.GetInt();
  } else if (IsWord(look.z, "Back")) {
    depth = kBackDepth;
  } else if (IsWord(look.z, "Front")) {
    depth = kFrontDepth;
  } else {
    RaiseInternalError(kBalloonFileId, kBalloonExecuteDepthLine);
  }
  bool autoWidth = false;
  bool autoHeight = false;
  const std::int32_t width = IntOrWord(look.w, "Auto", autoWidth, kBalloonExecuteWidthLine);
  const std::int32_t height = IntOrWord(look.h, "Auto", autoHeight, kHeightLine);
  bool tail = true;
  std::int32_t tailAngle = kAutoTailAngle;
  if (look.tail.GetKind() == kKindInt) {
    tailAngle = look.tail.GetInt();
  } else if (IsWord(look.tail, "None")) {
    tail = false;
    tailAngle = 0;
  } else if (!IsWord(look.tail, "Auto")) {
    RaiseInternalError(kBalloonFileId, kBalloonExecuteTailLine);
  }

  // An automatic side goes in as 0 and is marked automatic by SetAutoSize below, before the
  // balloon is reset.
  auto balloon = std::make_unique<CBalloon>(depth, autoWidth ? 0 : width, autoHeight ? 0 : height, shape, tail,
                                            tailAngle, GetText(), look.rimShape, look.bodyColor, look.rimColor, 1, 0,
                                            kTextAfterEntrance, false, 0);
  if (shape.GetName() == "None") {
    balloon->SetPadding(16, 0, 16, 0);
  }
  CText& text = balloon->GetTemplate();
  text.GetSettings().resourceFolder = GetImageBase();
  ApplyTextStyle(text, style);
  balloon->SetAutoSize(autoWidth, autoHeight);
  text.GetSettings().speedMultiplier = TypingFactor();

  const std::string path = MakeFieldPath(view, look.name, "Balloon", gBalloonCounter, kBalloonFileId, kNameLine);
  // Kept because the move below hands the balloon over and empties the unique_ptr; the rest of the
  // method works through this pointer.
  CBalloon* node = balloon.get();
  view.AddChildByPath(path, std::move(balloon));
  node->Reset();

  // The speaker's character on the field, when one speaker is named.
  CNodeBase* target =
      GetIds().size() == 1 && !GetIds().front().empty() ? view.FindByPath("Space/Field/" + GetIds().front()) : nullptr;
  CScriptValue x = look.x;
  // This has to come after Reset, so that GetSize gives the width of the laid-out balloon even
  // when the script left it automatic. With no single named speaker on the field, "Auto" turns
  // into the word "Center".
  if (IsWord(x, "Auto")) {
    if (target != nullptr) {
      std::int32_t bw = 0;
      std::int32_t bh = 0;
      node->GetSize(&bw, &bh);
      x = MakeIntValue(PlaceBesideSpeaker(SaturateToInt32(target->GetPosX()), bw));
    } else {
      x = MakeStringValue("Center");
    }
  }
  const CScriptValue y = IsWord(look.y, "Auto") ? MakeIntValue(kAutoY) : look.y;
  CMoveAction move(0, x, y, false, false, 1, false, &easing::Linear);
  node->AddAction(&move);
  const CGameConfig& config = GetGameConfig();
  // The entrance takes 300 ms only with adventure effects on and an action speed other than 10;
  // otherwise it takes 0 ms.
  const std::uint32_t enterMs = config.IsADVEffect && config.ActionSpeed != 10.0f ? kEnterMs : 0;

  // The text child exists once the balloon is laid out.
  CText* shown = node->FindTextChild();
  const CText& part = shown != nullptr ? *shown : node->GetTemplate();
  const CScriptCommand log = MakeLogCommand(part.ToMarkup(CMarkupWriteOptions{true, true, true}));
  std::int32_t length = 0;
  // Comes before SetTextTail, which needs both results: whether a voice was played and, through
  // `length`, whether it outlasts the typing.
  const bool played = PlayTextVoices(view, length);
  const std::int64_t typing = part.GetTotalTypingTime();
  view.SetTextTail(shown, part.GetGlyphCount(), played, IsVoiceLonger(length, typing));
  CEnterAction enter(enterMs, ParseAppearanceEffect(look.effect), false, nullptr);
  node->AddAction(&enter);

  // Here the log command travels inside a TextAction command to the helper, and the return keeps
  // CallTextOut from passing on the same text again.
  if (actionPresentation_) {
    CScriptCommand presentation("TextAction");
    presentation.AddCommand("log", log);
    view.CallHelperNow(presentation);
    return;
  }
  CallTextOut(view, log, path);
}
