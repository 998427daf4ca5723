#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "01-platform/PopupMenu.h"
#include "01-platform/WindowHandle.h"

namespace platform {

// A dialog of standard controls (check boxes, combo boxes, edits, trackbars, spin bars, labels) on tab pages. The
// dialog's model keeps the state of every control in a store keyed by the control's id, one store per page, and
// handles what the player does; a view (GTK 3 with a desktop, a scripted headless one in tests) draws the stores
// and reports the player's actions as control messages. All texts are Shift-JIS (code page 932).

enum class ControlKind {
  Grid,        // a container that lays its children out in rows and columns
  Group,       // a titled frame around a grid of children
  Label,       // static text
  PushButton,  // a button of the dialog itself (its id is the command it sends)
  Tab,         // the tab control that holds the pages
  Check,
  Combo,
  Edit,
  Trackbar,
  SpinBar,  // the pair of arrows beside an edit; up sends SB_LINEUP, down SB_LINEDOWN
};

// One control of a dialog template, at a cell of its parent's grid. Controls without an id (-1) never change and
// have no state in the store.
struct DialogItem {
  ControlKind kind = ControlKind::Label;
  int id = -1;
  std::string text;
  int row = 0;
  int column = 0;
  int columnSpan = 1;
  bool sorted = false;  // combo boxes that keep their entries sorted by text
  std::vector<DialogItem> children;
};

// A dialog resource: the caption of a top-level dialog (empty for a page) and its controls.
struct DialogTemplate {
  std::string caption;
  std::vector<DialogItem> items;
};

struct ComboItem {
  std::string text;
  int data = 0;
  bool operator==(const ComboItem&) const = default;
};

// What a control shows now; the meaning of the fields follows the kind.
struct ControlState {
  ControlKind kind = ControlKind::Label;
  std::string text;  // labels, check boxes, groups, edits
  bool enabled = true;
  bool checked = false;
  // Trackbars (the defaults of a fresh one).
  int position = 0;
  int minimum = 0;
  int maximum = 100;
  int lineSize = 1;
  int pageSize = 20;
  std::vector<int> ticks;
  // Combo boxes: the entries and the selected index (-1 none).
  std::vector<ComboItem> items;
  int selection = -1;
  bool sorted = false;
  // Edits: the most characters the player can type (0: no limit).
  int textLimit = 0;

  bool operator==(const ControlState&) const = default;
};

// The controls of one page (or dialog) by id.
class DialogControls {
 public:
  // Creates the state of every control of the template that has an id, with its resource text.
  explicit DialogControls(const DialogTemplate& resource);
  DialogControls() = default;

  // Nothing when the page has no control of that id.
  ControlState* Find(int id);
  const ControlState* Find(int id) const;
  const std::map<int, ControlState>& All() const { return controls_; }

 private:
  void AddItems(const std::vector<DialogItem>& items);
  std::map<int, ControlState> controls_;
};

// The messages a used control sends to its page, with the Windows numbers the handlers test.
enum class ControlMessage { Command = 0x0111, HScroll = 0x0114, VScroll = 0x0115 };

// Notification codes of the command and scroll messages.
enum : int {
  BN_CLICKED = 0,
  CBN_SELCHANGE = 1,
  EN_CHANGE = 0x0300,
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  TB_THUMBTRACK = 5,
  TB_ENDTRACK = 8,
};

struct ControlEvent {
  ControlMessage message = ControlMessage::Command;
  int id = 0;
  int code = 0;
};

// The model side of a control dialog. The view calls these in the order a dialog lives: Open, then any number of
// SelectPage, ControlUsed and Command, then Close.
class IControlDialogModel {
 public:
  virtual ~IControlDialogModel() = default;

  // The dialog itself: its caption, the tab control and its push buttons.
  virtual const DialogTemplate& Template() const = 0;
  virtual int PageCount() const = 0;
  virtual std::string PageTitle(int page) const = 0;
  virtual const DialogTemplate& PageTemplate(int page) const = 0;
  virtual DialogControls& PageControls(int page) = 0;

  // Creates and fills the page stores; returns the page to show first.
  virtual int Open() = 0;
  // The player chose another tab.
  virtual void SelectPage(int page) = 0;
  // The player used a control of a page; the view has put the new state (position, check, selection, text) into
  // the page's store before the call. The model may change any store.
  virtual void ControlUsed(int page, const ControlEvent& event) = 0;
  // A push button (or the window's close box, as command 2): the dialog's result when the dialog ends with it.
  virtual std::optional<int> Command(int id) = 0;
  virtual void Close() = 0;

  // The window itself, as Open left it: its title, its icons (icon resources of the window system, 0 for none)
  // and the entries the model adds to the window's menu (the system menu of a Windows dialog).
  virtual std::string WindowTitle() const { return Template().caption; }
  virtual std::uint16_t WindowIcon(bool large) const {
    (void)large;
    return 0;
  }
  virtual std::vector<MenuItem> WindowMenu() const { return {}; }
  // The player chose an entry of the window menu: a system command (WM_SYSCOMMAND) with the entry's id.
  virtual void SystemCommand(int command) { (void)command; }
};

enum : int { kControlDialogFailed = -1 };

class IControlDialogBackend {
 public:
  virtual ~IControlDialogBackend() = default;
  virtual int Run(WindowHandle owner, IControlDialogModel& model) = 0;
};

// Runs the dialog modally and returns the result of the command that ended it (kControlDialogFailed when it could
// not be shown). The GTK view when a desktop exists; without one, the headless backend closes it at once with
// IDCANCEL (2), as nobody can answer. Tests install their own backend.
int RunControlDialog(WindowHandle owner, IControlDialogModel& model);

// Installs a backend (nullptr returns to the platform's own) and returns the previous one.
IControlDialogBackend* SetControlDialogBackend(IControlDialogBackend* backend);

// Screenshot tests of the desktop dialog: once the dialog has been on the screen for half a second the hook runs;
// its result is the button pressed (2 cancels), 0 presses none. An empty hook leaves the dialog to the player.
void SetControlDialogShownHook(std::function<int()> hook);

}  // namespace platform
