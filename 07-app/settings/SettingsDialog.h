#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "01-platform/ControlDialog.h"
#include "01-platform/WindowHandle.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/settings/SettingsControls.h"

// One tab of the settings dialog: its resource, its title and its four handlers. The handlers read and write the
// dialog's edited records; the page window exists while the dialog is open.
struct CSettingsPage {
  using Handler = std::function<void(SettingsPageWindow& page)>;
  // Handles a command or scroll message of the page's controls; true when it changed an edited value.
  using CommandHandler = std::function<bool(SettingsPageWindow& page, const platform::ControlEvent& event)>;

  int templateId = 0;
  std::optional<SettingsPageWindow> window;
  std::string title;  // Shift-JIS
  Handler InitPage;   // once, after all pages exist: ranges, list entries, text limits
  Handler LoadPage;   // shows the edited values
  Handler StorePage;  // takes the values read only on confirmation
  CommandHandler HandlePageCommand;
};

// The settings dialog: a tab per page, one page shown at a time, and the buttons "適用" (1), "キャンセル" (2)
// and "初期設定に戻す" (3). It edits a copy of the system configuration; subclasses add their pages and records.
class CSettingsDialog : public platform::IControlDialogModel {
 public:
  CSettingsDialog() = default;
  ~CSettingsDialog() override;
  CSettingsDialog(const CSettingsDialog&) = delete;
  CSettingsDialog& operator=(const CSettingsDialog&) = delete;

  // Edits a copy of the live record (its MMX and SSE choices from the process-wide flags) in a modal dialog:
  // IDOK (1), IDCANCEL (2), or -1 when the dialog could not be created (the player was told). The caller fills
  // the subclass's records before and takes all edited records after IDOK.
  int Run(const CSystemConfig& live, platform::WindowHandle owner);

  CSystemConfig& EditedSystemConfig() { return system_; }

  // The view's side.
  const platform::DialogTemplate& Template() const override;
  int PageCount() const override;
  std::string PageTitle(int page) const override;
  const platform::DialogTemplate& PageTemplate(int page) const override;
  platform::DialogControls& PageControls(int page) override;
  int Open() override;
  void SelectPage(int page) override;
  void ControlUsed(int page, const platform::ControlEvent& event) override;
  std::optional<int> Command(int id) override;
  void Close() override;
  std::uint16_t WindowIcon(bool large) const override { return large ? largeIcon_ : smallIcon_; }

 protected:
  // Sets the dialog template and appends the pages.
  virtual void BuildPages() = 0;
  // Resets the subclass's own edited records to their defaults.
  virtual void ResetOwnSettings() = 0;
  // The page shown last, remembered for the whole run; one per dialog class.
  virtual int& CurrentPageIndex();

  void SetTemplateId(int id) { templateId_ = id; }
  void AddPage(CSettingsPage page) { pages_.push_back(std::move(page)); }
  // The settings tool's dialog resets the screen mode too; the game's keeps the one chosen.
  void SetResetKeepsScreenMode(bool keep) { resetKeepsScreenMode_ = keep; }
  void SetWindowIcons(std::uint16_t large, std::uint16_t small) {
    largeIcon_ = large;
    smallIcon_ = small;
  }

 private:
  bool CanCreate() const;
  void ShowPage(int page);
  void ResetAll();

  std::vector<CSettingsPage> pages_;
  int templateId_ = 0;
  CSystemConfig system_;
  platform::WindowHandle owner_ = nullptr;
  int shownPage_ = -1;
  bool resetKeepsScreenMode_ = true;
  // The game's icons.
  std::uint16_t largeIcon_ = 186;
  std::uint16_t smallIcon_ = 192;
};
