/*
 * Runs a text entry control whose visible text is a dynamic text child that Reset builds, so Reset
 * comes before any typing. Window messages feed it: characters and finished compositions go to
 * Type, editing keys to KeyCommand, and the mouse to HoverCheck and Click. These edit the child or
 * set caret_, an element index with a before/after flag, and UpdateCaret turns that into a
 * position for the caret child and a script event. Focus and editing are separate states: hovering
 * gives focus alone, while Begin and End bracket editing and switch the platform's text input.
 */
#include "11-textnodes/CEdit.h"

#include <cctype>
#include <cmath>

#include "01-platform/WindowMessages.h"
#include "01-platform/WindowSystem.h"
#include "02-base/misc/NamePath.h"
#include "02-base/text/SjisString.h"
#include "05-script/ScriptEngineServices.h"
#include "06-text/markup/DynamicMarkupParser.h"
#include "07-app/ProgramMessages.h"
#include "09-scene/control/CFocusManager.h"
#include "09-scene/control/ControlInput.h"

namespace {

constexpr const char* kEditTextChild = "Text";
constexpr const char* kCaretChild = "Caret";
// Windows virtual-key codes, compared with the wParam of the key messages and with the key handed
// to OnKeyDown.
constexpr std::int32_t kKeyBack = 8;
constexpr std::int32_t kKeyEnter = 13;
constexpr std::int32_t kKeyEnd = 35;
constexpr std::int32_t kKeyHome = 36;
constexpr std::int32_t kKeyLeft = 37;
constexpr std::int32_t kKeyUp = 38;
constexpr std::int32_t kKeyRight = 39;
constexpr std::int32_t kKeyDown = 40;
constexpr std::int32_t kKeyDelete = 46;

// The first n characters of Shift-JIS text.
std::string FirstCharacters(const std::string& text, std::int64_t n) {
  // Steps by whole characters, so a double-byte character is kept or dropped as a unit: for one
  // double-byte character followed by "ab" and n = 2, i goes 0, 2, 3 and three bytes are returned.
  std::size_t i = 0;
  for (std::int64_t k = 0; k < n && i < text.size(); ++k) {
    i += CharLengthAt(text, i);
  }
  return text.substr(0, std::min(i, text.size()));
}

}  // namespace

CEdit::CEdit(std::int32_t depth, std::int32_t width, std::int32_t height, CPath scriptPath, CScriptCommand creation,
             bool tabStop, std::int32_t tabOrder)
    : CControl(0, 0, depth, std::move(scriptPath), std::move(creation), tabStop, tabOrder),
      width_(width),
      height_(height) {
  settings_.style.interval = 200;
  settings_.style.speed = 100;
}

// Takes over the box and the settings but not the focus, editing, hover or caret state, so a clone
// does not inherit an edit in progress.
CEdit::CEdit(const CEdit& other)
    : CControl(other), width_(other.width_), height_(other.height_), settings_(other.settings_) {}

CEdit::~CEdit() = default;

std::unique_ptr<CNodeBase> CEdit::Clone() const { return std::make_unique<CEdit>(*this); }

// Looked up by path at each call, because Reset replaces the child. The type code is checked
// before the cast, so another kind of node under that name gives null, which callers must handle.
CDynamicText* CEdit::GetTextNode() {
  CNodeBase* child = FindByPath(kEditTextChild);
  return child != nullptr && child->GetTypeCode() == CDynamicText::kTypeCode ? static_cast<CDynamicText*>(child)
                                                                             : nullptr;
}

void CEdit::Reset() {
  focused_ = false;
  editing_ = false;
  hover_.Clear();
  CControl::Reset();
  // The old child goes first, so that the path names one text node when the new one is added.
  if (CNodeBase* old = FindByPath(kEditTextChild)) {
    EraseChild(old);
  }
  auto text = std::make_unique<CDynamicText>(0, width_, height_);
  CDynamicText::Settings& s = text->GetSettings();
  s.baseStyle = settings_.style;
  s.layout.horizontal = settings_.horizontal;
  // Lines wrap only when the box has an extent along the writing direction: a horizontal edit of
  // width 0 grows in one line, whatever its height.
  s.layout.wrap = settings_.horizontal ? width_ > 0 : height_ > 0;
  // The player's text is no message of the story: the stage's message window is not told about it.
  s.messageText = false;
  text->SetHitMode(kHitRect);
  // Taken before the move, which hands ownership to the tree and leaves the unique_ptr empty.
  CDynamicText* added = text.get();
  AddChildByPath(kEditTextChild, std::move(text));
  added->Reset();
  added->Start();
  // The initial text is added without escaping, so it is read as mark-up, unlike what Type adds.
  added->AddText(settings_.text, std::string());
}

void CEdit::StopAllActions() {
  if (editing_ && settings_.imeAllowed) {
    AttachTextInput(false);
  }
  CControl::StopAllActions();
}

void CEdit::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = width_;
  *height = height_;
}

void CEdit::GetLocalRect(CRect* rect) { *rect = CRect{0, 0, width_, height_}; }

void CEdit::GetDrawRect(CRect* rect) { *rect = CRect{0, 0, width_, height_}; }

// With force the hit mode is ignored and the whole box counts, but an inactive or invisible
// control is still not hit.
bool CEdit::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  if ((!force && GetHitMode() == kHitNone) || !IsActive()) {
    return false;
  }
  const CTransform2D matrix = PaintMatrix(parentMatrix);
  if (!matrix.IsVisible()) {
    return false;
  }
  InverseTransformPoint(matrix, x, y);
  // Rounding down keeps the edges half-open: at width 100, 99.7 becomes 99 and hits, 100.0 misses,
  // and -0.3 becomes -1 and misses.
  x = std::floor(x);
  y = std::floor(y);
  if (force || GetHitMode() == kHitRect || GetHitMode() == kHitDetail) {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  if (GetHitMode() == kHitEllipse) {
    return PointInEllipse(x, y, CRectF{0.0, 0.0, static_cast<double>(width_), static_cast<double>(height_)});
  }
  return false;
}

// ---- Focus and editing. ----

void CEdit::AttachTextInput(bool on) { platform::GetWindowSystem().SetTextInput(on); }

// Does nothing while locked or already editing. The flag is set before the event, so a nested call
// from its handler would return at once.
void CEdit::Begin() {
  if (IsLocked() || editing_) {
    return;
  }
  editing_ = true;
  SendEvent("OnEdit_Begin");
  if (settings_.imeAllowed) {
    AttachTextInput(true);
  }
}

void CEdit::End() {
  if (!editing_) {
    return;
  }
  editing_ = false;
  if (settings_.imeAllowed) {
    AttachTextInput(false);
  }
  SendEvent("OnEdit_End");
}

// Begin is called even when focus is already held, because HoverCheck may have set focused_
// without starting an edit.
void CEdit::SetFocus() {
  if (!focused_) {
    focused_ = true;
    SendEvent("OnEdit_Focus");
  }
  Begin();
}

// End runs before the focus event, so scripts get OnEdit_End ahead of OnEdit_UnFocus.
void CEdit::KillFocus() {
  if (!focused_) {
    return;
  }
  focused_ = false;
  End();
  SendEvent("OnEdit_UnFocus");
}

// Takes only the two arrows along the writing direction, left and right or up and down. False
// leaves any other key to the caller.
bool CEdit::OnKeyDown(CFocusManager& /*manager*/, std::int32_t key) {
  if (!editing_) {
    return false;
  }
  const std::int32_t back = settings_.horizontal ? kKeyLeft : kKeyUp;
  const std::int32_t forward = settings_.horizontal ? kKeyRight : kKeyDown;
  if (key != back && key != forward) {
    return false;
  }
  MoveCaret(key == forward);
  return true;
}

void CEdit::Deactivate() {
  CControl::Deactivate();
  if (editing_ && settings_.imeAllowed) {
    AttachTextInput(false);
  }
}

// ---- Messages. ----

int CEdit::OnWindowMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                           platform::LPARAM lParam) {
  switch (message) {
    case platform::WM_CHAR:
      // Control characters such as Enter (13) and Back (8) fail the printable test here; they act
      // through the key messages instead. The range check comes first, so the narrowing cast loses
      // nothing.
      if (editing_ && GetTextNode() != nullptr && wParam < 0x80 &&
          std::isprint(static_cast<unsigned char>(wParam)) != 0) {
        Type(std::string(1, static_cast<char>(wParam)));
      }
      return 0;
    case platform::WM_IME_STARTCOMPOSITION:
      // The composition window and its font belong to the desktop's input method here.
      return 0;
    case platform::WM_IME_COMPOSITION:
      // Only a composition carrying a result string is typed; intermediate states change nothing.
      if (editing_ && GetTextNode() != nullptr && (lParam & platform::GCS_RESULTSTR) != 0) {
        Type(platform::GetWindowSystem().GetCompositionResult());
        return -1;
      }
      return 0;
    case platform::WM_MOUSEMOVE:
      HoverCheck();
      break;
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN: {
      // The low half is x and the high half y. The signed casts keep positions left of or above
      // the origin negative: 0xFFFF becomes -1, not 65535.
      const auto bits = static_cast<std::uint32_t>(lParam);
      return Click(message, static_cast<std::int16_t>(bits & 0xFFFFu), static_cast<std::int16_t>(bits >> 16)) ? 1 : 0;
    }
    case kMsgKeyPressed:
    case kMsgKeyRepeated:
      KeyCommand(static_cast<std::int32_t>(wParam));
      return 0;
    default:
      break;
  }
  return CControl::OnWindowMessage(window, message, wParam, lParam);
}

void CEdit::HoverCheck() {
  if (!IsTakingInput() || !IsGloballyVisible() || IsLocked() || GetStage() == nullptr || IsMouseCaptured() ||
      IsPointerPaused() || IsInputLocked()) {
    return;
  }
  hover_.Run([&] {
    const bool inside = IsPathUnder(GetPath(), PickStagePathUnderCursor(*this));
    CFocusManager* manager = GetFocusNavigator();
    if (inside) {
      // An edit in progress is left alone on both branches, so moving the cursor away does not end
      // it.
      if (!editing_ && !focused_) {
        if (manager != nullptr) {
          manager->SetFocus(this);
        }
        focused_ = true;
        SendEvent("OnEdit_Focus");
      }
    } else if (focused_ && !editing_) {
      if (manager != nullptr) {
        manager->ReleaseFocus(this);
      }
      focused_ = false;
      SendEvent("OnEdit_UnFocus");
    }
  });
}

bool CEdit::Click(std::uint32_t message, std::int32_t x, std::int32_t y) {
  if (!IsDecideMessage(static_cast<std::int32_t>(message)) || !IsTakingInput() || IsLocked() || !IsGloballyVisible()) {
    return false;
  }
  if (!IsPathUnder(GetPath(), PickStagePathAt(*this, x, y))) {
    // A press outside ends the edit and is reported as handled; when nothing was being edited it
    // is passed over.
    if (editing_) {
      End();
      return true;
    }
    return false;
  }
  if (CDynamicText* text = GetTextNode()) {
    CTransform2D matrix;
    ComputeGlobalMatrix(matrix);
    double fx = 0.0;
    double fy = 0.0;
    const std::int32_t glyph = text->GlyphAtPoint(false, x, y, &fx, &fy, matrix);
    if (glyph >= 0) {
      // The caret goes to the nearer side of the glyph along the writing direction: a fraction of
      // 0.7 puts it after, 0.5 still before.
      caret_ = {glyph, (settings_.horizontal ? fx : fy) > 0.5};
    } else if (text->GetLineCount() > 0) {
      std::int32_t line = text->LineAtPoint(x, y, matrix);
      // A point that belongs to no line falls back to the last one. With no lines at all, caret_
      // keeps its value.
      if (line < 0) {
        line = text->GetLineCount() - 1;
      }
      caret_ = {static_cast<std::int32_t>(text->GetLines()[static_cast<std::size_t>(line)].end), true};
    }
  }
  // Begin returns at once during an edit, so End must come first for a click to restart it;
  // scripts then see both events.
  End();
  Begin();
  UpdateCaret();
  return true;
}

void CEdit::KeyCommand(std::int32_t key) {
  CDynamicText* text = GetTextNode();
  if (!editing_ || text == nullptr) {
    return;
  }
  // The caret goes to the text's start (index 0, before it), but for End, which puts it where the next typed
  // character will appear.
  switch (key) {
    case kKeyBack:
    case kKeyDelete:
      // Both keys act on the whole text, not one character: SetText adds the node's source text
      // afresh, so the old caret index no longer applies.
      text->SetText();
      caret_ = CDynamicText::Caret{0, false};
      break;
    case kKeyHome:
      caret_ = CDynamicText::Caret{0, false};
      break;
    case kKeyEnd:
      CaretToEnd();
      break;
    case kKeyEnter:
      // Enter breaks the line only where line breaks are allowed and Shift is up; otherwise it
      // ends the edit and the caret is not updated.
      if (settings_.lineBreaks && !GetScriptEngineServices().IsAsyncKeyDown(platform::VK_SHIFT)) {
        text->AddLineBreak();
        caret_ = CDynamicText::Caret{0, false};
        break;
      }
      End();
      return;
    default:
      return;
  }
  UpdateCaret();
}

void CEdit::Type(const std::string& input) {
  CDynamicText* text = GetTextNode();
  if (text == nullptr || input.empty()) {
    return;
  }
  std::string taken = input;
  // A negative limit means none. With a limit of 10 and 8 characters shown, five typed ones are
  // cut to two. The cut precedes escaping, so an escape sequence is neither counted nor split.
  if (settings_.limit >= 0) {
    // The limit counts the characters shown.
    const std::int64_t room = static_cast<std::int64_t>(settings_.limit) - text->GetCharacterCount();
    if (room <= 0) {
      return;
    }
    taken = FirstCharacters(taken, room);
  }
  // What the player types shows as typed, also in an edit that takes mark-up: read as mark-up, a stray "<" or "&"
  // would end the game with a syntax error, and a tag could load any file or build script objects.
  text->AddText(EscapeTextForMarkup(taken), std::string());
  // AddText appends after the existing text wherever the caret stood, so the caret follows to the
  // end.
  CaretToEnd();
  UpdateCaret();
}

// ---- Caret. ----

void CEdit::CaretToEnd() {
  CDynamicText* text = GetTextNode();
  // The search starts one past the last element and gives the last one that has a place; without
  // any, the caret falls back to the start.
  const std::int32_t last =
      text != nullptr ? text->FindPrevPlaced(static_cast<std::int32_t>(text->GetElements().size())) : -1;
  caret_ = last >= 0 ? CDynamicText::Caret{last, true} : CDynamicText::Caret{0, false};
}

void CEdit::MoveCaret(bool forward) {
  if (CDynamicText* text = GetTextNode()) {
    if (forward) {
      text->CaretNext(caret_);
    } else {
      text->CaretPrev(caret_);
    }
  }
  UpdateCaret();
}

void CEdit::UpdateCaret() {
  CDynamicText* text = GetTextNode();
  if (text == nullptr) {
    return;
  }
  CRect rect;
  std::int32_t index = caret_.index;
  // Elements without a rectangle, such as a line break, borrow that of the nearest placed element
  // before them, and an empty text gives the origin. Only the local index changes, not caret_.
  if (text->GetElementRect(index, &rect) != 0) {
    index = text->FindPrevPlaced(index);
    if (text->GetElementRect(index, &rect) != 0) {
      rect = CRect{};
    }
  }
  if (CNodeBase* caret = FindByPath(kCaretChild)) {
    caret->SetPosition(caret_.after ? rect.right : rect.left, rect.top);
  }
  // Sent even when there is no caret child to move, so a script can follow the caret itself.
  SendEvent("OnEdit_CaretMove");
}
