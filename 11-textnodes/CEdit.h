#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "06-text/style/TextStyle.h"
#include "09-scene/control/CControl.h"
#include "09-scene/control/CHoverGuard.h"
#include "11-textnodes/CDynamicText.h"

// The text-entry control (type 3017): an area of width x height in which the player types. It draws nothing of its
// own: the text shows in a dynamic text child "Text" that it makes, and a child "Caret" (any node the script puts
// under the edit) is moved to the caret. Typed characters (WM_CHAR) and the text input's results
// (WM_IME_COMPOSITION) are added to the text escaped, so that they show as typed; Enter ends editing or, with line
// breaks on, adds a line; Backspace and Delete clear the whole text. Events: "OnEdit_Focus", "OnEdit_UnFocus",
// "OnEdit_Begin", "OnEdit_End", "OnEdit_CaretMove".
class CEdit : public CControl {
 public:
  static constexpr std::int32_t kTypeCode = 3017;

  struct Settings {
    CTextStyle style;  // the "Text" child's base style
    std::string text;  // the first text, as mark-up
    bool horizontal = true;
    bool lineBreaks = false;  // Enter adds a line instead of ending the edit
    // The creating command's tag: kept and copied, but typed text is escaped either way (the player's typing never
    // reaches the mark-up reader); the first text is mark-up in any case.
    bool markupInput = false;
    std::int32_t limit = -1;  // most characters the text takes; -1 = no limit
    bool imeAllowed = true;   // the text input runs while editing
  };

  CEdit(std::int32_t depth, std::int32_t width, std::int32_t height, CPath scriptPath, CScriptCommand creation,
        bool tabStop, std::int32_t tabOrder);
  // The control part, the size and the settings; the run-time flags start cleared.
  CEdit(const CEdit& other);
  ~CEdit() override;

  Settings& GetSettings() { return settings_; }
  const Settings& GetSettings() const { return settings_; }
  bool IsFocused() const { return focused_; }
  bool IsLit() override { return focused_; }
  bool IsEditing() const { return editing_; }
  const CDynamicText::Caret& GetCaret() const { return caret_; }
  CDynamicText* GetTextNode();

  // ---- Node. ----
  void Reset() override;
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetLocalRect(CRect* rect) override;
  void GetDrawRect(CRect* rect) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;

  // ---- Control. ----
  void SetFocus() override;
  void KillFocus() override;
  bool OnKeyDown(CFocusManager& manager, std::int32_t key) override;
  bool OnKeyUp(std::int32_t /*key*/) override { return false; }
  void Deactivate() override;
  void Activate() override { CControl::Activate(); }

 protected:
  int OnWindowMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                      platform::LPARAM lParam) override;

 private:
  void Begin();
  void End();
  void AttachTextInput(bool on);
  void HoverCheck();
  bool Click(std::uint32_t message, std::int32_t x, std::int32_t y);
  void KeyCommand(std::int32_t key);
  // Adds typed text (escaped), within the limit, and puts the caret at the end.
  void Type(const std::string& input);
  void CaretToEnd();
  void MoveCaret(bool forward);
  void UpdateCaret();

  std::int32_t width_;
  std::int32_t height_;
  Settings settings_;
  bool focused_ = false;
  bool editing_ = false;
  CHoverGuard hover_;
  CDynamicText::Caret caret_{0, false};
};
