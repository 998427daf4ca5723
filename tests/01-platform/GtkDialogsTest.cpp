#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "01-platform/Clipboard.h"
#include "01-platform/DesktopUi.h"
#include "01-platform/FileDialog.h"
#include "01-platform/FileSystem.h"
#include "01-platform/MessageBox.h"
#include "01-platform/PopupMenu.h"
#include "01-platform/TextViewer.h"
#include "01-platform/UserDataDialog.h"
#include "01-platform/WindowSystem.h"
#include "support/GtkLoopProbe.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"

namespace {

using namespace platform;

constexpr const char* kDialogsChild = "MQ_GTK_DIALOGS_CHILD";

// A player on a connection of its own, for the dialog of that title that runs on the test's thread meanwhile. Each
// step waits for what the keys need (the dialog on the screen, holding the focus, ready) and for what each key did,
// never for a time; a key that did nothing fails, named.
class DialogPlayer {
 public:
  explicit DialogPlayer(std::string title) : title_(std::move(title)) {}

  XTestInput& X() { return x_; }

  // Waits until the dialog shows, gives it the focus and waits until GTK took the focus and `ready` holds of the
  // dialog; false (a failure) when that did not come. Before any key, the widget holding the focus shows it.
  bool Open(const std::function<bool(const GtkWindowLook&)>& ready = {}) {
    const XTestInput::WindowId shown = x_.WaitForWindow(title_, kWait);
    if (shown == 0) {
      ADD_FAILURE() << "\"" << title_ << "\" never showed";
      return false;
    }
    x_.Focus(shown);
    if (!XTestInput::WaitUntil([&] { return (last_ = Look()).active && (!ready || ready(last_)); }, kWait)) {
      ADD_FAILURE() << "\"" << title_ << "\" was not ready for the keys: active " << last_.active << ", focus on "
                    << last_.focusType << " \"" << last_.focusText << "\", folder \"" << last_.folder << "\"";
      return false;
    }
    EXPECT_TRUE(last_.focusShown) << "\"" << title_ << "\" shows no focus on " << last_.focusType << " \""
                                  << last_.focusText << "\" before a key";
    return true;
  }

  // Plays the key (with Alt held when asked) and checks, once GTK handled it, that the dialog is still there and
  // `did` holds of it and of what the dialog's owner saw (both read on GTK's thread); false (a failure naming the
  // key) when it does not.
  bool Step(unsigned long key, const char* name,
            const std::function<bool(const GtkWindowLook& before, const GtkWindowLook& now)>& did, bool alt = false) {
    Play(key, alt);
    return Shows(name, did);
  }
  // The same for keys played before.
  bool Shows(const char* name, const std::function<bool(const GtkWindowLook& before, const GtkWindowLook& now)>& did) {
    const GtkWindowLook before = last_;
    // What the key sets off may come a turn of the dialog's loop later (a cancel asks once the loop returned): looked
    // at again until it came, the dialog closed or no loop takes the look.
    std::optional<bool> took = false;
    XTestInput::WaitUntil(
        [&] {
          took = LookAfterGtkInput<bool>(
              [&] {
                last_ = LookAtGtkWindow(title_);
                return last_.shown && did(before, last_);
              },
              kWait);
          return took.value_or(true) || !last_.shown;
        },
        kWait);
    if (!took.value_or(false)) {
      ADD_FAILURE() << name << " in \"" << title_ << "\" did not do its work: "
                    << (!took          ? "no dialog took a look"
                        : !last_.shown ? "the dialog closed"
                                       : "the key was lost");
      return false;
    }
    return true;
  }
  // The key moves the focus to another widget.
  bool MovesFocus(unsigned long key, const char* name) {
    return Step(key, name, [](const GtkWindowLook& before, const GtkWindowLook& now) {
      return now.focus != nullptr && now.focus != before.focus;
    });
  }
  // The key leaves the dialog as it is (it is open once GTK handled it).
  bool Leaves(unsigned long key, const char* name) {
    return Step(key, name, [](const GtkWindowLook&, const GtkWindowLook&) { return true; });
  }
  // Plays the key, which ends the dialog: false (a failure naming the key) when it is still on the screen a minute
  // later (a file chooser answers after a look at the file).
  bool Closes(unsigned long key, const char* name, bool alt = false) {
    Play(key, alt);
    if (!XTestInput::WaitUntil([&] { return x_.FindWindow(title_) == 0; }, kWait)) {
      ADD_FAILURE() << "\"" << title_ << "\" stayed open a minute after " << name;
      return false;
    }
    return true;
  }

  // Waits until a text field's completion, which each change starts anew on a timer, has run since the last key.
  bool CompletionRan() {
    if (!GtkTimerRan(kGtkEntryCompletionDelay, kWait)) {
      ADD_FAILURE() << "no completion ran in \"" << title_ << "\"";
      return false;
    }
    return true;
  }

  static constexpr std::chrono::seconds kWait{60};

 private:
  GtkWindowLook Look() {
    return LookAfterGtkInput<GtkWindowLook>([this] { return LookAtGtkWindow(title_); }, kWait)
        .value_or(GtkWindowLook{});
  }
  void Play(unsigned long key, bool alt) {
    if (alt) {
      x_.Key(XTestInput::kAltLeft, true);
    }
    x_.Tap(key);
    if (alt) {
      x_.Key(XTestInput::kAltLeft, false);
    }
  }

  std::string title_;
  XTestInput x_;
  GtkWindowLook last_;
};

// Shows the dialog on the test's thread while the player plays it (true when every step did its work). A dialog a
// failed play left open is closed with Escape, so that the test fails with the play's message instead of waiting for
// the child's time limit.
template <class Result>
Result Answered(const std::string& title, const std::function<bool(DialogPlayer&)>& play,
                const std::function<Result()>& show) {
  std::thread player([&] {
    DialogPlayer p(title);
    if (play(p)) {
      return;
    }
    XTestInput& x = p.X();
    for (int i = 0; i < 20 && x.FindWindow(title) != 0; ++i) {
      x.Focus(x.FindWindow(title));
      x.Tap(XTestInput::kEscape);
      XTestInput::WaitUntil([&] { return x.FindWindow(title) == 0; }, std::chrono::seconds(1));
    }
  });
  const Result result = show();
  player.join();
  return result;
}

// A user-data chooser of three locations whose answers are kept for the test.
class ChooserModel : public IUserDataDialogModel {
 public:
  Texts DialogTexts() const override {
    return Texts{Sjis("ユーザーデータの選択"),
                 Sjis("使用するユーザーデータを選んでください。"),
                 Sjis("ユーザーデータの指定"),
                 Sjis("場所"),
                 Sjis("更新日"),
                 Sjis("開く"),
                 "OK",
                 Sjis("キャンセル")};
  }
  std::vector<std::string> Items() const override {
    return {Sjis("インストールフォルダ"), Sjis("Application Dataフォルダ<最新>"), Sjis("Saved Gamesフォルダ(推奨)")};
  }
  int DefaultItem() const override { return 1; }
  void SelectItem(int index) override { selected.push_back(index); }
  std::string FolderText() const override { return "Z:\\home\\player\\UserData\\"; }
  std::string TimeText() const override { return "2024/5/1 9:03:07"; }
  void OpenFolder() override { ++opened; }
  bool ConfirmCancel() override { return ++cancelAsked >= cancelAnswerYesAt; }

  std::vector<int> selected;
  int opened = 0;
  int cancelAsked = 0;
  int cancelAnswerYesAt = 1;
};

// The desktop's boxes, user-data chooser, file chooser, text viewer and clipboard, answered by a player's keys.
void RunDialogsChild() {
  setenv("MOONQUILL_HEADLESS", "0", 1);
  ASSERT_TRUE(IsDesktopUiAvailable());
  GetWindowSystem().RegisterIconResource(186, IconImage{2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}});

  // Each button set with the answer of its keys: Enter takes the default button, Escape is the close box (the
  // cancel of a box that has one, the OK of a lone OK; a Yes/No box cannot be closed: Escape answers いいえ where that
  // is its default, and a question whose default is はい waits for its answer).
  const auto closes = [](unsigned long key, const char* name, bool alt = false) {
    return [=](DialogPlayer& p) { return p.Open() && p.Closes(key, name, alt); };
  };
  const auto enter = closes(XTestInput::kReturn, "Return");
  const auto escape = closes(XTestInput::kEscape, "Escape");
  const struct {
    const char* title;
    std::uint32_t style;
    std::function<bool(DialogPlayer&)> play;
    int answer;
  } kBoxes[] = {
      {"Box OK", MB_OK | MB_ICONINFORMATION, enter, IDOK},
      {"Box OK closed", MB_OK | MB_ICONERROR, escape, IDOK},
      {"Box OK user icon", MB_OK | MB_USERICON | MB_SETFOREGROUND, enter, IDOK},
      {"Box OKCANCEL closed", MB_OKCANCEL | MB_ICONWARNING, escape, IDCANCEL},
      {"Box OKCANCEL default", MB_OKCANCEL | MB_DEFBUTTON2, enter, IDCANCEL},
      {"Box YESNO yes", MB_YESNO | MB_ICONQUESTION, closes('y', "Alt+Y", true), IDYES},
      // The quit box: its default button holds the focus from the start.
      {"Box YESNO default", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2,
       [](DialogPlayer& p) {
         return p.Open([](const GtkWindowLook& look) { return look.focusText == "いいえ(_N)"; }) &&
                p.Closes(XTestInput::kReturn, "Return");
       },
       IDNO},
      {"Box YESNO default escaped", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, escape, IDNO},
      {"Box YESNO closed then yes", MB_YESNO,
       [](DialogPlayer& p) {
         return p.Open() && p.Leaves(XTestInput::kEscape, "Escape") && p.Closes('y', "Alt+Y", true);
       },
       IDYES},
      {"Box YESNOCANCEL closed", MB_YESNOCANCEL | MB_ICONERROR, escape, IDCANCEL},
      {"Box YESNOCANCEL no", MB_YESNOCANCEL, closes('n', "Alt+N", true), IDNO},
  };
  for (const auto& box : kBoxes) {
    BoxRequest request;
    request.title = box.title;
    request.text = Sjis("よろしいですか？");
    request.style = box.style;
    request.userIcon = 186;
    EXPECT_EQ(Answered<int>(box.title, box.play, [&] { return ShowMessageBox(request); }), box.answer) << box.title;
  }

  // The user-data chooser opens on the default location; Down selects the next, the open button opens its folder;
  // the first Cancel is refused by the question, the second taken. OK ends it as chosen. What the chooser told its
  // model is read on GTK's thread, where the chooser tells it.
  const std::string chooserTitle = "ユーザーデータの選択";
  const auto selects = [](ChooserModel& model, std::vector<int> selected) {
    return [&model, selected](const GtkWindowLook&, const GtkWindowLook&) { return model.selected == selected; };
  };
  {
    ChooserModel model;
    model.cancelAnswerYesAt = 2;
    const int result = Answered<int>(
        chooserTitle,
        [&](DialogPlayer& p) {
          return p.Open() && p.Step(XTestInput::kDown, "Down", selects(model, {1, 2})) &&
                 p.MovesFocus(XTestInput::kTab, "the first Tab") && p.MovesFocus(XTestInput::kTab, "the second Tab") &&
                 p.Step(XTestInput::kSpace, "Space on the open button",
                        [&model](const GtkWindowLook&, const GtkWindowLook&) { return model.opened == 1; }) &&
                 p.Step(XTestInput::kEscape, "the refused Escape",
                        [&model](const GtkWindowLook&, const GtkWindowLook&) { return model.cancelAsked == 1; }) &&
                 p.Closes(XTestInput::kEscape, "the second Escape");
        },
        [&] { return RunUserDataDialog(nullptr, model); });
    EXPECT_EQ(result, kUserDataDialogCancel);
    EXPECT_EQ(model.cancelAsked, 2);
    EXPECT_EQ(model.selected, (std::vector<int>{1, 2}));
    EXPECT_EQ(model.opened, 1);
  }
  {
    ChooserModel model;
    const int result = Answered<int>(
        chooserTitle,
        [&](DialogPlayer& p) {
          return p.Open() && p.MovesFocus(XTestInput::kTab, "the first Tab") &&
                 p.MovesFocus(XTestInput::kTab, "the second Tab") && p.MovesFocus(XTestInput::kTab, "the third Tab") &&
                 p.Closes(XTestInput::kReturn, "Return");
        },
        [&] { return RunUserDataDialog(nullptr, model); });
    EXPECT_EQ(result, kUserDataDialogOk);
    EXPECT_EQ(model.cancelAsked, 0);
    EXPECT_EQ(model.opened, 0);
  }

  // Enter takes the location shown, wherever the focus is: on the list it opens with, after Down chose another,
  // and on the folder's field.
  {
    const struct {
      const char* what;
      std::function<bool(DialogPlayer&, ChooserModel&)> before;
      std::vector<int> selected;
    } kEnters[] = {
        {"at once", [](DialogPlayer&, ChooserModel&) { return true; }, {1}},
        {"after Down",
         [&](DialogPlayer& p, ChooserModel& model) {
           return p.Step(XTestInput::kDown, "Down", selects(model, {1, 2}));
         },
         {1, 2}},
        {"on the folder", [](DialogPlayer& p, ChooserModel&) { return p.MovesFocus(XTestInput::kTab, "Tab"); }, {1}},
    };
    for (const auto& enter : kEnters) {
      ChooserModel model;
      const int result = Answered<int>(
          chooserTitle,
          [&](DialogPlayer& p) {
            return p.Open() && enter.before(p, model) && p.Closes(XTestInput::kReturn, "Return");
          },
          [&] { return RunUserDataDialog(nullptr, model); });
      EXPECT_EQ(result, kUserDataDialogOk) << enter.what;
      EXPECT_EQ(model.cancelAsked, 0) << enter.what;
      EXPECT_EQ(model.selected, enter.selected) << enter.what;
    }
  }

  // The save chooser opens on the file asked for, in its folder: Enter takes it (no question about the file that is
  // there, as the request asks none); Escape cancels and still tells the filter shown.
  TempFolder temp;
  const std::optional<std::string> folder = ToEnginePath(temp.Host().string());
  ASSERT_TRUE(folder.has_value());
  FileDialogRequest save;
  save.save = true;
  save.title = Sjis("画面を保存");
  save.filters = {{"BMP File(*.bmp)", "*.bmp"}, {"PNG File(*.png)", "*.png"}, {"All Files(*.*)", "*.*"}};
  save.defaultExtension = "jpg";
  save.filterIndex = 2;
  save.flags = OFN_LONGNAMES | OFN_HIDEREADONLY;
  temp.Write("shot.bmp", "BM");
  save.initialPath = *folder + "\\shot.bmp";
  // The chooser fills in the name once it has read the folder: a key before that finds no file to take.
  const auto onTheFile = [&](unsigned long key, const char* name) {
    return [&temp, key, name](DialogPlayer& p) {
      return p.Open([&](const GtkWindowLook& look) {
        return look.folder == temp.Host().string() && look.focusText == "shot.bmp";
      }) && p.Closes(key, name);
    };
  };
  const FileDialogResult saved = Answered<FileDialogResult>("画面を保存", onTheFile(XTestInput::kReturn, "Return"),
                                                            [&] { return RunFileDialog(save); });
  EXPECT_TRUE(saved.chosen);
  EXPECT_EQ(saved.path, *folder + "\\shot.bmp");
  EXPECT_EQ(saved.filterIndex, 2);
  const FileDialogResult cancelled = Answered<FileDialogResult>("画面を保存", onTheFile(XTestInput::kEscape, "Escape"),
                                                                [&] { return RunFileDialog(save); });
  EXPECT_FALSE(cancelled.chosen);
  EXPECT_EQ(cancelled.filterIndex, 2);

  // The menu F10 drops down takes its items' underlined letters: a letter opens its sub-menu or picks its command,
  // without Alt, as a menu bar's menus do. Opened by Alt and a letter, that item's sub-menu is down at once.
  {
    const auto command = [](std::uint16_t id, const char* utf8) {
      MenuItem item;
      item.id = id;
      item.caption = Sjis(utf8);
      return item;
    };
    MenuItem system = command(0, "システム(&S)");
    system.items = {command(1, "画面をキャプチャ(&C)"), command(2, "終了(&X)")};
    MenuItem modes = command(0, "スクリーンモード(&S)");
    modes.items = {command(3, "フルスクリーン( 32bit )"), command(4, "ウィンドウ")};
    MenuItem settings = command(0, "設定(&C)");
    settings.items = {modes, command(5, "ウィンドウサイズを標準に戻す(&W)")};
    RegisterMenu(4321, {system, settings});
    const struct {
      char letter;
      std::vector<unsigned long> keys;
      int chosen;
    } kPicks[] = {
        {0, {'s', 'x'}, 2},
        {0, {'s', 'c'}, 1},
        {0, {'c', 'w'}, 5},
        {0, {'c', 's', XTestInput::kDown, XTestInput::kReturn}, 4},
        {0, {XTestInput::kEscape}, 0},
        {'c', {'w'}, 5},
        {'S', {XTestInput::kReturn}, 1},
    };
    for (const auto& pick : kPicks) {
      std::thread player([&] {
        XTestInput p;
        // The letters go to the menu once it is on the screen (and has the keyboard); typed before, they are lost.
        if (!p.WaitForMenu(std::chrono::seconds(30))) {
          ADD_FAILURE() << "no menu came within 30 s";
          return;
        }
        for (const unsigned long key : pick.keys) {
          p.Tap(key);
        }
        // Every pick ends the menu: one still open after that is dismissed, and the pick fails.
        if (!p.WaitForNoMenu(std::chrono::seconds(30))) {
          ADD_FAILURE() << "the menu stayed open 30 s after the keys";
          for (int i = 0; i < 3; ++i) {
            p.Tap(XTestInput::kEscape);
          }
        }
      });
      EXPECT_EQ(TrackPopupMenu(nullptr, 4321, pick.letter), pick.chosen) << pick.keys.size() << " keys";
      player.join();
    }
  }

  // Asked for no start folder (as the capture command asks), the save chooser opens in the current folder: a name
  // typed there lands in it, with the extension of the filter shown.
  {
    TempFolder current;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(current.Host());
    FileDialogRequest plain = save;
    plain.initialPath.clear();
    const FileDialogResult typed = Answered<FileDialogResult>(
        "画面を保存",
        [&](DialogPlayer& p) {
          // Each letter shows in the name; the last also makes it a file in the folder, once the chooser has set
          // that up for its name field after it opened (Enter before that takes no file). Enter waits out the name
          // field's completion, which each letter starts anew on a timer: an Enter before it ran is lost.
          const std::string cap = (current.Host() / "cap").string();
          const auto shows = [&cap](const char* text, bool file = false) {
            return [&cap, text, file](const GtkWindowLook&, const GtkWindowLook& now) {
              return now.focusText == text && (!file || now.file == cap);
            };
          };
          return p.Open([&](const GtkWindowLook& look) { return look.focusType == "GtkFileChooserEntry"; }) &&
                 p.Step('c', "c", shows("c")) && p.Step('a', "a", shows("ca")) &&
                 p.Step('p', "p", shows("cap", true)) && p.CompletionRan() && p.Closes(XTestInput::kReturn, "Return");
        },
        [&] { return RunFileDialog(plain); });
    std::filesystem::current_path(before);
    EXPECT_TRUE(typed.chosen);
    EXPECT_EQ(typed.path, *ToEnginePath((current.Host() / "cap.png").string()));
  }

  // The text viewer closes on Escape as on its button.
  const TextViewerRequest viewer{nullptr, Sjis("診断情報"), "CPU: x86-64\r\nMemory: 23 GB\r\n"};
  EXPECT_EQ(Answered<int>("診断情報", escape, [&] { return ShowTextViewer(viewer); }), IDOK);

  // A copied picture takes the desktop's clipboard.
  XTestInput x;
  EXPECT_FALSE(x.HasSelectionOwner("CLIPBOARD"));
  std::vector<std::uint8_t> dib(40 + 8, 0);
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 1;
  dib[12] = 1;
  dib[14] = 24;
  EXPECT_TRUE(PutClipboardDib(dib));
  EXPECT_TRUE(x.HasSelectionOwner("CLIPBOARD"));
}

TEST(GtkDialogsDesktopTest, BoxesChoosersViewerAndClipboardAnswerAPlayersKeys) {
  RunOnXvfb("GtkDialogsDesktopTest.BoxesChoosersViewerAndClipboardAnswerAPlayersKeys", kDialogsChild, RunDialogsChild);
}

}  // namespace
