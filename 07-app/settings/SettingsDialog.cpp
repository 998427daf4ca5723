/*
 * Runs a modal, tabbed dialog over a private copy of the configuration, so cancelling needs no
 * undo. Run fills the copy, lets the subclass build its pages, checks that their templates exist
 * and passes this object to the platform, which calls back through the overridden methods. Open
 * creates and fills the page windows, ControlUsed passes control messages to a page's handler, and
 * Command stores the pages on IDOK. The edited copy outlives the dialog for the caller to collect.
 */
#include "07-app/settings/SettingsDialog.h"

#include "01-platform/CodePage.h"
#include "01-platform/MessageBox.h"
#include "02-base/system/ShellServices.h"
#include "07-app/settings/SettingsResources.h"

CSettingsDialog::~CSettingsDialog() = default;

int CSettingsDialog::Run(const CSystemConfig& live, platform::WindowHandle owner) {
  system_ = live;
  // These two assignments must follow the copy above, which would overwrite them.
  system_.IsUseMMX = ::IsUseMMX;
  system_.IsUseSSE = ::IsUseSSE;
  pages_.clear();
  // AddPage appends, so the list is emptied first. CanCreate needs the template id and pages set
  // here.
  BuildPages();
  owner_ = owner;
  const int result = CanCreate() ? platform::RunControlDialog(owner, *this) : platform::kControlDialogFailed;
  if (result == platform::kControlDialogFailed) {
    platform::ShowMessageBox({owner, platform::Utf8ToCp932("設定ダイアログの生成に失敗しました。"),
                              platform::Utf8ToCp932("エラー"), platform::MB_ICONERROR | platform::MB_SETFOREGROUND});
  }
  pages_.clear();
  owner_ = nullptr;
  shownPage_ = -1;
  return result;
}

// Template and PageTemplate dereference the lookup result untested, so a missing resource has to
// be caught here, before the dialog runs.
bool CSettingsDialog::CanCreate() const {
  if (FindDialogResource(templateId_) == nullptr) {
    return false;
  }
  for (const CSettingsPage& page : pages_) {
    if (FindDialogResource(page.templateId) == nullptr) {
      return false;
    }
  }
  return true;
}

int& CSettingsDialog::CurrentPageIndex() {
  // The static outlives the dialog object; classes that don't override this method share the one
  // index.
  static int index = 0;
  return index;
}

const platform::DialogTemplate& CSettingsDialog::Template() const { return *FindDialogResource(templateId_); }

int CSettingsDialog::PageCount() const { return static_cast<int>(pages_.size()); }

std::string CSettingsDialog::PageTitle(int page) const { return pages_.at(static_cast<std::size_t>(page)).title; }

const platform::DialogTemplate& CSettingsDialog::PageTemplate(int page) const {
  return *FindDialogResource(pages_.at(static_cast<std::size_t>(page)).templateId);
}

platform::DialogControls& CSettingsDialog::PageControls(int page) {
  CSettingsPage& record = pages_.at(static_cast<std::size_t>(page));
  // Controls requested before Open get an empty window, which Open replaces with one built from
  // the template.
  if (!record.window) {
    record.window.emplace();
  }
  return *record.window;
}

int CSettingsDialog::Open() {
  for (CSettingsPage& page : pages_) {
    page.window.emplace(*FindDialogResource(page.templateId));
  }
  // Separate loops let InitPage find every page window in place, and let LoadPage select among
  // list entries that InitPage has already added.
  for (CSettingsPage& page : pages_) {
    if (page.InitPage) {
      page.InitPage(*page.window);
    }
  }
  for (CSettingsPage& page : pages_) {
    if (page.LoadPage) {
      page.LoadPage(*page.window);
    }
  }
  int index = CurrentPageIndex();
  // The remembered index may not fit this dialog: 4 with three pages falls back to 0.
  if (index < 0 || index >= PageCount()) {
    index = 0;
  }
  ShowPage(index);
  return shownPage_;
}

void CSettingsDialog::ShowPage(int page) {
  CurrentPageIndex() = page;
  shownPage_ = page;
}

void CSettingsDialog::SelectPage(int page) {
  if (page >= 0 && page < PageCount()) {
    ShowPage(page);
  }
}

void CSettingsDialog::ControlUsed(int page, const platform::ControlEvent& event) {
  if (page < 0 || page >= PageCount()) {
    return;
  }
  CSettingsPage& record = pages_[static_cast<std::size_t>(page)];
  if (!record.window || !record.HandlePageCommand) {
    return;
  }
  // Whatever the handler changed, every dependent control (labels, enabled states) shows it at once.
  if (record.HandlePageCommand(*record.window, event) && record.LoadPage) {
    record.LoadPage(*record.window);
  }
}

std::optional<int> CSettingsDialog::Command(int id) {
  switch (id) {
    case platform::IDOK:
      // Pages without StorePage, such as the voice page, have already written their values while
      // handling messages.
      for (CSettingsPage& page : pages_) {
        if (page.StorePage && page.window) {
          page.StorePage(*page.window);
        }
      }
      return platform::IDOK;
    case platform::IDCANCEL:
      return platform::IDCANCEL;
    case kResetButtonId:
      ResetAll();
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

void CSettingsDialog::ResetAll() {
  platform::BoxRequest request;
  request.owner = owner_;
  request.text = platform::Utf8ToCp932("すべての設定を初期設定に戻します。\nよろしいですか？");
  request.title = platform::Utf8ToCp932("初期化確認");
  request.style = platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2 | platform::MB_SETFOREGROUND;
  // Told to end, nothing is reset.
  request.terminationAnswer = platform::IDNO;
  if (platform::ShowMessageBox(request) != platform::IDYES) {
    return;
  }
  // Reset overwrites both modes, so they are saved first.
  const int screenMode = system_.ScreenMode;
  const int fullMode = system_.FullMode;
  system_.Reset();
  if (resetKeepsScreenMode_) {
    system_.ScreenMode = screenMode;
    system_.FullMode = fullMode;
  }
  ResetOwnSettings();
  for (CSettingsPage& page : pages_) {
    if (page.LoadPage && page.window) {
      page.LoadPage(*page.window);
    }
  }
}

void CSettingsDialog::Close() {
  // Only the windows go; the page records and their handlers stay until Run clears them.
  for (CSettingsPage& page : pages_) {
    page.window.reset();
  }
  shownPage_ = -1;
}
