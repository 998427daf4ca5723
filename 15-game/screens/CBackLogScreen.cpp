/*
 * Shows the back log as one tall text node that scrolls behind a fixed view, over a snapshot of
 * the screen before it. Activate builds the node from the entries in the play data, derives the
 * scroll range from its height and starts at the newest entry. The position counts steps of kStep;
 * ScrollTo applies it, while the slider reports its own changes through the "Update" event.
 * Focusing a spoken entry adds a voice button over its text, whose number leads back to the entry.
 * Keys, wheel and right click are handled only in the shown state, and leaving goes through the
 * Exit button.
 */
#include "15-game/screens/CBackLogScreen.h"

#include <algorithm>
#include <utility>

#include "01-platform/WindowMessages.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/text/SjisString.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/ProgramMessages.h"
#include "07-app/config/GameConfig.h"
#include "09-scene/control/CButton.h"
#include "09-scene/control/CFocusManager.h"
#include "09-scene/control/CSlider.h"
#include "10-action/EasingCurve.h"
#include "10-action/decor/CMoveAction.h"
#include "11-textnodes/CStaticText.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/BackLogText.h"
#include "15-game/screens/CharacterVoices.h"
#include "15-game/screens/ScreenReturn.h"

namespace {

constexpr const char* kScriptPath = "ZAZazadoz/Script/BackLog.txt";
constexpr int kBackLogScreenFileId = 38177;
constexpr int kFocusIndexLine = 204;
constexpr int kVoiceIndexLine = 242;
constexpr int kVoiceKindLine = 245;

constexpr const char* kLogPath = "Log";
constexpr const char* kScrolledPath = "Log/Node";
constexpr const char* kTextPath = "Log/Node/Text";
constexpr const char* kSliderPath = "Control/Slider";
constexpr const char* kSliderHeadPath = "Control/Slider/Head";
constexpr const char* kExitButton = "Exit";
constexpr const char* kBefore = "Control/Before";
constexpr const char* kNext = "Control/Next";
constexpr const char* kPageBefore = "Control/PageBefore";
constexpr const char* kPageNext = "Control/PageNext";

constexpr std::uint32_t kBackdropColour = 0xFF000000u;
constexpr std::int32_t kTextNodeWidth = 700;
constexpr std::int32_t kLineSpace = 8;
constexpr std::int32_t kLineMin = 8;
constexpr const char* kRubyFace = "SysLogRuby";
constexpr std::int32_t kBottomMargin = 80;
constexpr std::int32_t kSliderLength = 380;
constexpr std::uint32_t kScrollMs = 100;
constexpr std::int32_t kVoiceButtonDepth = 100;
constexpr std::int32_t kVoicePressBegin = 500;
constexpr std::int32_t kVoicePressCycle = 100;
constexpr std::int32_t kScreenWidth = 800;
constexpr std::int32_t kScreenHeight = 600;

// An empty stored rectangle is passed on as null, meaning that none is known for the entry.
const CRect* StoredRect(const CBackLogEntry& entry) { return entry.entryRect.IsEmpty() ? nullptr : &entry.entryRect; }

// Whether the entry continues the block of the one before it.
bool Continues(const CBackLogEntry* previous, const CBackLogEntry& entry) {
  if (previous == nullptr || previous->kind != entry.kind) {
    return false;
  }
  // Plain text directly after plain text always continues the block. Spoken text does so only with
  // the same speakers and the same name image, because a continued block shows no name of its own.
  return entry.kind != CBackLogEntry::kSpokenText ||
         (EqualStringLists(previous->speakers, entry.speakers) && previous->nameImage == entry.nameImage);
}

}  // namespace

CBackLogScreen::CBackLogScreen(std::unique_ptr<CPixelBuffer> snapshot)
    : CScreen(CPath(kScriptPath), CScriptCommand("Main")), snapshot_(std::move(snapshot)) {}

CBackLogScreen::~CBackLogScreen() = default;

// The snapshot has a single owner and stays with this screen, so the copy starts without one.
std::unique_ptr<CScene> CBackLogScreen::Clone() const { return std::make_unique<CBackLogScreen>(nullptr); }

// The order matters: BuildLogText sets totalHeight_, SetUpScrolling derives scrollable_ and
// lastPosition_ from it, and ScrollTo needs both. The base class goes first, since the later steps
// look up nodes below the root.
void CBackLogScreen::Activate(CSceneManager& manager) {
  CScreen::Activate(manager);
  // Gives the snapshot away; snapshot_ is null from here on.
  AddOldVision(*this, std::move(snapshot_), kBackdropColour);
  position_ = 0;
  BuildLogText();
  SetUpScrolling();
  ScrollTo(lastPosition_, true);
  ForceState(kStarting);
  SetStateWithScript(kShown, "Enter");
  CColorNode& root = GetRoot();
  CNodeBase* log = root.FindByPath(kLogPath);
  auto* text = dynamic_cast<CStaticText*>(root.FindByPath(kTextPath));
  if (log != nullptr && text != nullptr) {
    // Where the text will stand once the scroll to the end has landed.
    CTransform2D transform;
    log->ComputeGlobalMatrix(transform);
    CTransform2D scrolled;
    // Repeats by hand the offset that ScrollTo gives its move action, which may not have run yet.
    // That is why the matrix is taken from the "Log" node and not from the scrolled node below it;
    // the two offsets must stay the same.
    scrolled.Translate(0.0, -static_cast<double>(kStep) * position_);
    scrolled.translationOnly = true;
    transform.Compose(scrolled);
    const CRect screen{0, 0, kScreenWidth, kScreenHeight};
    text->PrepareItems(transform, &screen);
  }
}

void CBackLogScreen::BuildLogText() {
  auto node = std::make_unique<CStaticText>(0, 0, 0, kTextNodeWidth, 0);
  CStaticText& text = *node;
  // Comes first, so the node starts from the rules the stored rectangles were measured with; the
  // lines below add what only the screen needs.
  backlog::ApplyTextSettings(text);
  CStaticText::Settings& settings = text.GetSettings();
  settings.rubyFace = kRubyFace;
  settings.layout.lineSpace = kLineSpace;
  settings.layout.lineMin = kLineMin;
  settings.focusEnabled = true;
  settings.plainOnMarkupError = true;
  text.SetItemFace(CBackLogEntry::kPlainText, backlog::PlainStyle());
  text.SetItemFace(CBackLogEntry::kEpisodeTitle, backlog::EpisodeStyle());
  text.SetItemFace(CBackLogEntry::kSpokenText, backlog::SpokenStyle());
  // The move hands over ownership and not the object itself, so the reference text still names the
  // node that is filled below.
  InsertNode(kTextPath, std::move(node));

  const auto& entries = GetPlayData().GetBackLog().GetEntries();
  // Wide and clamped: the bottoms come from save files.
  std::int64_t wideY = 0;
  // Advances by the gap and returns the entry's top: after an entry ending at 100, a new block
  // starts at 116 and a continued one at 108.
  const auto place = [&wideY](std::int32_t gap) {
    wideY += gap;
    return ClampToInt32(wideY);
  };
  const CBackLogEntry* previous = nullptr;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CBackLogEntry& entry = *entries[i];
    const CRect* rect = StoredRect(entry);
    const bool continues = Continues(previous, entry);
    // Set before the switch, so an entry that is left out still ends a block: spoken text after a
    // hidden border starts a new one and shows its name again.
    previous = &entry;
    // Stored with each text item; OnTextFocus uses the number in the focus event as an index into
    // the same list, so skipped entries must count too.
    const auto index = static_cast<std::int32_t>(i);
    switch (entry.kind) {
      case CBackLogEntry::kEpisodeTitle: {
        const std::int32_t y = place(backlog::kBorderGap);
        text.InsertImageAt(CPath(backlog::kEpisodeBorderImage), backlog::kEpisodeBorderLeft, y, rect);
        // For an episode title the entry's text is the episode's id, not something to display.
        const CPath title = backlog::EpisodeTitleImage(entry.text);
        if (!title.GetText().empty()) {
          text.InsertImage(backlog::EpisodeTitleItem(title, y), rect);
        }
        break;
      }
      case CBackLogEntry::kSceneBorder:
        text.InsertImageAt(CPath(backlog::kSceneBorderImage), backlog::kSceneBorderLeft, place(backlog::kBorderGap),
                           rect);
        break;
      case CBackLogEntry::kPlainText:
      case CBackLogEntry::kSpokenText: {
        const std::int32_t y = place(continues ? backlog::kContinuedGap : backlog::kNewBlockGap);
        // A spoken entry's entryRect may include the name picture, so the text item gets the
        // rectangle of the text alone.
        const CRect* textRect =
            entry.kind == CBackLogEntry::kSpokenText ? (entry.textRect.IsEmpty() ? nullptr : &entry.textRect) : rect;
        text.InsertItem(backlog::kTextWidth, 0, backlog::kTextLeft, y, backlog::WithoutObjects(entry.text), textRect,
                        entry.kind, index);
        // Only the first entry of a block carries the speaker's picture.
        if (entry.kind == CBackLogEntry::kSpokenText && !continues) {
          const CPath name = backlog::SpeakerNameImage(entry.speakers, entry.nameImage);
          if (!name.GetText().empty()) {
            text.InsertImageAt(name, backlog::kNameLeft, y + backlog::kNameBelowText, rect);
          }
        }
        break;
      }
      default:
        // Hidden borders take no room; kinds this program does not know (other game data) are left out.
        continue;
    }
    // Replaces the running value instead of adding to it, so the stored bottom decides where the
    // next entry starts, whatever gap was added above. Skipped kinds do not get here and leave the
    // value as it was.
    wideY = entry.bottom;
  }
  totalHeight_ = ClampToInt32(wideY + kBottomMargin);
}

CSlider* CBackLogScreen::FindSlider() { return dynamic_cast<CSlider*>(GetRoot().FindByPath(kSliderPath)); }

void CBackLogScreen::Request(const std::string& path, const char* request) {
  GetRoot().RequestByPath(path, CScriptCommand(request));
}

// Needs totalHeight_ from BuildLogText. Without the slider or its head the range is not computed,
// and scrollable_ and lastPosition_ keep the values they had.
void CBackLogScreen::SetUpScrolling() {
  CColorNode& root = GetRoot();
  std::int32_t viewHeight = 0;
  if (CNodeBase* log = root.FindByPath(kLogPath)) {
    std::int32_t width = 0;
    log->GetSize(&width, &viewHeight);
  }
  CSlider* slider = FindSlider();
  if (slider != nullptr && root.FindByPath(kSliderHeadPath) != nullptr) {
    const bool hasEntries = !GetPlayData().GetBackLog().GetEntries().empty();
    scrollable_ = hasEntries && totalHeight_ > viewHeight;
    // Rounds up, so the last position shows the end completely. With a step of 20, a height of
    // 1000 and a view of 450, the 550 hidden units need 28 positions. The sum is made in 64 bits
    // because a clamped height can be close to the int32 limit.
    lastPosition_ =
        scrollable_ ? static_cast<std::int32_t>((std::int64_t{totalHeight_} - viewHeight + kStep - 1) / kStep) : 0;
    // A view of 450 with a step of 20 holds 22 steps, of which 20 are passed, leaving an overlap
    // of two; a very low view still gets 1. The last argument matches the position Activate
    // scrolls to.
    slider->SetRange(0, lastPosition_, 1, std::max(1, viewHeight / kStep - 2), 0, scrollable_ ? kSliderLength : 0,
                     lastPosition_);
  }
  if (!scrollable_) {
    for (const char* path : {kNext, kBefore, kPageNext, kPageBefore, kSliderPath}) {
      Request(path, "Disable");
    }
  }
}

// Moves the text up by kStep for each position and sets the buttons to match. The position is not
// clamped here, so callers must pass 0 to lastPosition_. The slider is left alone: callers that
// did not get the position from it call SyncSlider afterwards.
void CBackLogScreen::ScrollTo(std::int32_t position, bool immediate) {
  if (CNodeBase* scrolled = GetRoot().FindByPath(kScrolledPath)) {
    // A duration of 0 is also used when the system effects are switched off in the configuration.
    const std::uint32_t ms = immediate || !GetGameConfig().IsSystemEffect ? 0 : kScrollMs;
    CMoveAction move(ms, MakeIntValue(0), MakeIntValue(-kStep * position), false, false, 1, false, easing::AccSig);
    scrolled->AddAction(&move);
  }
  position_ = position;
  // Without scrolling, SetUpScrolling has already disabled the buttons.
  if (!scrollable_) {
    return;
  }
  const char* first = position_ == 0 ? "Disable" : "Enable";
  const char* last = position_ == lastPosition_ ? "Disable" : "Enable";
  Request(kBefore, first);
  Request(kPageBefore, first);
  Request(kNext, last);
  Request(kPageNext, last);
}

void CBackLogScreen::SyncSlider() {
  // The change is announced only when SetValue answers true.
  if (CSlider* slider = FindSlider(); slider != nullptr && slider->SetValue(position_, false)) {
    slider->RaiseChanged();
  }
}

// The base class sees only the scaled time, so all that it updates follows that scale.
void CBackLogScreen::Update(std::uint32_t ms) { CScreen::Update(CtrlScaledTime(ms, true)); }

void CBackLogScreen::OnEvent(const CScriptCommand& event) {
  const std::string& name = event.GetName();
  if (name == "Exit") {
    SetStateWithScript(kLeaving, "Exit");
  } else if (name == "Update") {
    if (CSlider* slider = FindSlider()) {
      // The position is read from the slider, not from the event, so the latest value counts.
      ScrollTo(slider->GetValue(), false);
    }
  } else if (name == "OnStaticText_FocusText") {
    const CScriptArg* data = event.FindArg("data");
    // A missing argument becomes -1, which the handler's range check reports as an internal error;
    // "PlayVoice" below works the same way.
    OnTextFocus(data != nullptr ? data->GetValue().GetInt() : -1);
  } else if (name == "PlayVoice") {
    const CScriptArg* number = event.FindArg("number");
    OnPlayVoice(number != nullptr ? number->GetValue().GetInt() : -1);
  } else {
    CScreen::OnEvent(event);
  }
}

void CBackLogScreen::OnTextFocus(std::int32_t index) {
  const auto& entries = GetPlayData().GetBackLog().GetEntries();
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
    RaiseInternalError(kBackLogScreenFileId, kFocusIndexLine);
  }
  const CBackLogEntry& entry = *entries[static_cast<std::size_t>(index)];
  // Entries without a playable voice can take the focus but get no button.
  if (entry.kind != CBackLogEntry::kSpokenText || !HasPlayableVoice(entry.speakers, entry.voices)) {
    return;
  }
  // Entry 7 gives "Log/Node/Voice0007". Below the scrolled node the button moves along with its
  // text, and the index keeps the names apart.
  const std::string path = FormatString("%s/Voice%04d", kScrolledPath, index);
  CColorNode& root = GetRoot();
  // The button stays after its first use, so focusing the entry again must not add a second one.
  if (root.FindByPath(path) != nullptr) {
    return;
  }
  CScriptCommand creation("CVoiceButton");
  // The entry's index goes in under the name "number", the same argument OnEvent reads from
  // "PlayVoice".
  creation.AddInt("number", index);
  creation.AddInt("w", entry.textRect.right - entry.textRect.left);
  creation.AddInt("h", entry.textRect.bottom - entry.textRect.top);
  auto button =
      std::make_unique<CButton>(entry.textRect.left, entry.textRect.top, kVoiceButtonDepth, CPath(kScriptPath),
                                std::move(creation), false, 0, kVoicePressBegin, kVoicePressCycle);
  // Taken before the move, which leaves button null.
  CButton& made = *button;
  InsertNode(path, std::move(button));
  GetFocusNavigator()->FocusControl(&made);
}

// Only spoken entries are given a voice button, so an index out of range or an entry of another
// kind is an internal error rather than something to ignore.
void CBackLogScreen::OnPlayVoice(std::int32_t index) {
  const auto& entries = GetPlayData().GetBackLog().GetEntries();
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
    RaiseInternalError(kBackLogScreenFileId, kVoiceIndexLine);
  }
  const CBackLogEntry& entry = *entries[static_cast<std::size_t>(index)];
  if (entry.kind != CBackLogEntry::kSpokenText) {
    RaiseInternalError(kBackLogScreenFileId, kVoiceKindLine);
  }
  PlayCharacterVoice(*this, nullptr, entry.speakers, entry.voices);
}

// Pushes the button instead of changing the state; kLeaving is set when the "Exit" event reaches
// OnEvent.
void CBackLogScreen::PressExit() { FireButtonPush(kExitButton); }

int CBackLogScreen::PreDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                                platform::LPARAM lParam) {
  // The base class sees every message, also while the screen is entering or leaving, and its
  // result is not used.
  CScreen::PreDispatch(window, message, wParam, lParam);
  if (GetState() != kShown) {
    return 0;
  }
  switch (message) {
    case platform::WM_RBUTTONDOWN:
      PressExit();
      return 1;
    case platform::WM_MOUSEWHEEL: {
      const std::int32_t notches = platform::WheelNotches(wParam);
      // Negative notches turn the wheel downwards. Turning further down at the end of the log
      // leaves the screen; otherwise the slider does the scrolling.
      if (notches < 0 && AtEnd()) {
        PressExit();
      } else if (CSlider* slider = FindSlider()) {
        slider->StepByWheel(notches);
      }
      return 1;
    }
    case kMsgKeyPressed:
    case kMsgKeyRepeated:
    case kMsgKeyReleased:
      return OnKey(message, wParam);
    default:
      return 0;
  }
}

int CBackLogScreen::OnKey(std::uint32_t message, platform::WPARAM key) {
  if (message == kMsgKeyReleased) {
    // Releases the button that the key pressed, so each of these four keys needs its "ButtonUp"
    // here to match the "ButtonDown" below.
    const char* button = key == 33   ? kPageBefore
                         : key == 34 ? kPageNext
                         : key == 38 ? kBefore
                         : key == 40 ? kNext
                                     : nullptr;
    if (button == nullptr) {
      return 0;
    }
    Request(button, "ButtonUp");
    return 1;
  }
  // End and Home scroll here before they leave; the other way-out keys leave at once.
  switch (key) {
    case 33:  // Page Up
      Request(kPageBefore, "ButtonDown");
      SyncSlider();
      return 1;
    case 34:  // Page Down
      // Repeats of a held key come here too, so holding Page Down or Down scrolls to the end and
      // then leaves the screen.
      AtEnd() ? PressExit() : Request(kPageNext, "ButtonDown");
      return 1;
    case 35:  // End
      // The first press jumps to the end, and a press made there leaves.
      if (AtEnd()) {
        PressExit();
      } else {
        ScrollTo(lastPosition_, true);
        SyncSlider();
      }
      return 1;
    case 36:  // Home
      // Scrolls directly and not through the slider, which is why SyncSlider has to follow.
      ScrollTo(0, true);
      SyncSlider();
      return 1;
    case 38:  // Up
      Request(kBefore, "ButtonDown");
      return 1;
    case 40:  // Down
      AtEnd() ? PressExit() : Request(kNext, "ButtonDown");
      return 1;
    case 37:  // Left
    case 39:  // Right
      // Reported as handled without any effect, so these keys do not reach the way-out test below.
      return 1;
    default:
      if (IsWayOutKey(key)) {
        PressExit();
        return 1;
      }
      return 0;
  }
}

int CBackLogScreen::PostDispatch(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                                 platform::LPARAM /*lParam*/) {
  if (GetState() != kShown || (message != kMsgKeyPressed && message != kMsgKeyRepeated)) {
    return 0;
  }
  if (wParam != 13 && wParam != 16 && wParam != 32) {  // Enter, Shift, Space
    return 0;
  }
  // Enter, Shift and Space leave only when no control has the focus; with a focused voice button
  // the screen stays. Either way the key counts as handled.
  if (GetFocusNavigator()->GetFocus() == nullptr) {
    PressExit();
  }
  return 1;
}

std::int32_t CBackLogScreen::OnEnterState(std::int32_t state) { return EnterPushedScreenState(*this, state); }
