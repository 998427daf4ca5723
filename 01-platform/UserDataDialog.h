#pragma once

#include <string>
#include <vector>

#include "01-platform/WindowHandle.h"

namespace platform {

// Dialog 248: the player picks one of several user-data locations. The view shows what the model says and reports
// what the player does; every decision stays in the model, which tests drive through the headless backend. All
// texts are Shift-JIS (code page 932); the view converts them for display.
class IUserDataDialogModel {
 public:
  virtual ~IUserDataDialogModel() = default;

  // The fixed texts of the dialog.
  struct Texts {
    std::string title;     // the window title
    std::string message;   // the explanation above the list
    std::string group;     // the frame around the list
    std::string location;  // label of the folder field
    std::string date;      // label of the time field
    std::string open;      // the button that opens the folder
    std::string ok;
    std::string cancel;
  };
  virtual Texts DialogTexts() const = 0;

  // The list items, and the one selected when the dialog opens.
  virtual std::vector<std::string> Items() const = 0;
  virtual int DefaultItem() const = 0;

  // The player selected an item; the view then shows FolderText and TimeText.
  virtual void SelectItem(int index) = 0;
  virtual std::string FolderText() const = 0;
  virtual std::string TimeText() const = 0;

  // The "open" button.
  virtual void OpenFolder() = 0;
  // The cancel button or closing the window: true when the dialog is to end as cancelled (the model asks).
  virtual bool ConfirmCancel() = 0;
};

enum : int {
  kUserDataDialogFailed = -1,  // the dialog could not be shown
  kUserDataDialogOk = 1,
  kUserDataDialogCancel = 2,
};

class IUserDataDialogBackend {
 public:
  virtual ~IUserDataDialogBackend() = default;
  virtual int Run(WindowHandle owner, IUserDataDialogModel& model) = 0;
};

// Runs the dialog modally: kUserDataDialogOk, kUserDataDialogCancel or kUserDataDialogFailed. The GTK view when a
// display exists, the headless backend otherwise (or the backend a test installed).
int RunUserDataDialog(WindowHandle owner, IUserDataDialogModel& model);

// Installs a backend (nullptr returns to the platform's own) and returns the previous one.
IUserDataDialogBackend* SetUserDataDialogBackend(IUserDataDialogBackend* backend);

}  // namespace platform
