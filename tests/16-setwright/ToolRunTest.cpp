#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdlib>

#include "01-platform/ControlDialog.h"
#include "01-platform/DesktopUi.h"
#include "01-platform/FileSystem.h"
#include "01-platform/HeadlessRun.h"
#include "01-platform/InstanceChannel.h"
#include "01-platform/WindowSystem.h"
#include "02-base/system/CSingleInstance.h"
#include "support/ChildProcess.h"
#include "support/UserEnvironment.h"
#include "support/XvfbRun.h"
#include "tests/16-setwright/SetwrightTestSupport.h"

namespace {

// The tool's program itself, run headless from a copy in bin/ of a fresh folder with the game's packs beside it.
class ToolRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = BuildFile("bin/setwright");
    if (!std::filesystem::exists(program)) {
      GTEST_SKIP() << "the settings tool is not built";
    }
    std::filesystem::create_directories(temp.Host() / "bin");
    std::filesystem::copy_file(program, temp.Host() / "bin" / "setwright");
    WritePacks(temp, "bin/", GameData());
  }

  std::optional<int> RunTool() {
    // A headless run keeps its per-user folders under TMPDIR; the game's lock is the user's, whom the test is too.
    ChildProcess tool({(temp.Host() / "bin" / "setwright").string()},
                      user.With({{"MOONQUILL_HEADLESS", "1"}, {"TMPDIR", temp.Host().string()}}),
                      temp.Host() / "stderr.txt");
    return tool.Started() ? tool.Wait(std::chrono::seconds(60)) : std::nullopt;
  }
  std::string Output() const { return ReadWhole(temp.Host() / "stderr.txt"); }

  TempFolder temp;
  ScopedUserEnvironment user;
};

TEST_F(ToolRunTest, WithoutAPlayerTheDialogIsCancelledAndNothingIsWritten) {
  EXPECT_EQ(RunTool(), 0);
  EXPECT_EQ(Output().find("box:"), std::string::npos) << Output();
  EXPECT_TRUE(std::filesystem::is_directory(temp.Host() / "bin" / "UserData"));
  EXPECT_TRUE(std::filesystem::is_empty(temp.Host() / "bin" / "UserData"));
}

TEST_F(ToolRunTest, TheGamesLockHeldElsewhereRefusesTheStart) {
  // This test program holds the lock of the game beside the tool, as the running game would.
  const std::optional<std::string> game = platform::ToEnginePath((temp.Host() / "bin" / "moonquill").string());
  ASSERT_TRUE(game.has_value());
  CSingleInstance running;
  running.Acquire(game->c_str(), game->c_str(), "KZD_VESPRIN_REZOZ");
  ASSERT_TRUE(running.IsAcquired());

  EXPECT_EQ(RunTool(), 0);
  EXPECT_NE(
      Output().find("box: 多重起動エラー: ヴェスプリン 体験版 設定ツール\\n\\n既に設定ツールが起動しているか、\\n"
                    "ゲームが起動している可能性があります。\\n設定ツールとゲームを同時に起動させることはできません。\\n"
                    "ゲームを終了させてから設定ツールを起動してください。\n"),
      std::string::npos)
      << Output();
  EXPECT_EQ(Output().find("box:"), Output().rfind("box:")) << "one box";
  EXPECT_FALSE(std::filesystem::exists(temp.Host() / "bin" / "UserData"));
}

constexpr const char* kChildVariable = "MQ_XVFB_SETWRIGHT_CHILD";

// The menu button of the window's header bar, or null.
GtkWidget* FindMenuButton(GtkWindow* window) {
  GtkWidget* bar = gtk_window_get_titlebar(window);
  if (bar == nullptr || !GTK_IS_HEADER_BAR(bar)) {
    return nullptr;
  }
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
  for (GList* item = children; item != nullptr; item = item->next) {
    if (GTK_IS_MENU_BUTTON(item->data)) {
      found = GTK_WIDGET(item->data);
    }
  }
  g_list_free(children);
  return found;
}

void PressF10(GtkWindow* window) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window))));
  event->key.keyval = GDK_KEY_F10;
  event->key.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(GTK_WIDGET(window), event);
  gdk_event_free(event);
}

// F10 opens the window menu; its entry, once chosen, shows the About box from the dialog's loop.
void ChooseAboutWithF10(GtkWindow* window, const platform::HeadlessMessageBoxSink& boxes, bool& menuShown) {
  GtkWidget* button = FindMenuButton(window);
  ASSERT_NE(button, nullptr);
  PressF10(window);
  menuShown = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button)) != FALSE;
  GtkMenu* menu = gtk_menu_button_get_popup(GTK_MENU_BUTTON(button));
  ASSERT_NE(menu, nullptr);
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
  ASSERT_EQ(g_list_length(items), 1u) << "the About entry alone";
  EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(items->data)), "バージョン情報(_A)");
  gtk_menu_item_activate(GTK_MENU_ITEM(items->data));
  g_list_free(items);
  gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
  // The box comes from a later turn of the loop; a loaded machine may take long to get there.
  const gint64 deadline = g_get_monotonic_time() + 60 * G_USEC_PER_SEC;
  while (boxes.Boxes().empty() && g_get_monotonic_time() < deadline) {
    if (!g_main_context_iteration(nullptr, FALSE)) {
      g_usleep(10000);
    }
  }
}

// A desktop run of the tool as if its program lay in bin/ of the folder, with the game's packs beside it and the
// per-user folders inside it.
void PlaceToolOnDesktop(const TempFolder& temp) {
  setenv("MOONQUILL_HEADLESS", "0", 1);
  ASSERT_FALSE(platform::IsHeadlessRun());
  OverrideModuleFileNameForTest(temp.Engine() + "bin\\setwright");
  platform::OverrideSpecialFolderRoot(temp.Host().string() + "/home");
  platform::OverrideSettingsStoreFolder((temp.Host() / "config").string());
  temp.Write("bin/setwright", "");
  WritePacks(temp, "bin/", GameData());
}

// Under Xvfb: the tool opens its dialog as a GTK window; once it shows, its title is read, the desktop is kept as a
// PNG next to the tests, the About box is chosen through F10 and the window menu, and the dialog is cancelled.
void RunDesktopChild() {
  TempFolder temp;
  PlaceToolOnDesktop(temp);
  platform::ScopedHeadlessMessageBoxes boxes;

  std::vector<std::string> titles;
  bool captured = false;
  bool menuShown = false;
  platform::SetControlDialogShownHook([&] {
    GtkWindow* dialog = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
      GtkWindow* window = GTK_WINDOW(item->data);
      if (gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_get_title(window) != nullptr) {
        titles.push_back(gtk_window_get_title(window));
        dialog = window;
      }
    }
    g_list_free(windows);
    platform::PresentedFrame frame;
    captured = platform::CaptureDesktop(frame);
    if (captured) {
      SaveScreenshot(frame, BuildFile("tests/setwright-screenshot.png"));
    }
    if (dialog != nullptr) {
      ChooseAboutWithF10(dialog, boxes, menuShown);
    }
    return 2;  // cancel
  });
  const CToolDescription description;
  EXPECT_EQ(RunToolProgram(description), kToolExitDone);
  platform::SetControlDialogShownHook({});
  EXPECT_EQ(titles, std::vector<std::string>{"ヴェスプリン 体験版 設定ツール"});
  EXPECT_TRUE(captured);
  EXPECT_TRUE(menuShown) << "F10 opened the window menu";
  ASSERT_EQ(boxes.Boxes().size(), 1u) << "the About box";
  EXPECT_EQ(boxes.Boxes()[0].title, Sjis("バージョン情報"));
}

TEST(SetwrightDesktopTest, TheDialogOpensAsTheToolsWindow) {
  if (std::getenv(kChildVariable) != nullptr) {
    RunDesktopChild();
    return;
  }
  RunTestUnderXvfb("SetwrightDesktopTest.TheDialogOpensAsTheToolsWindow", kChildVariable);
}

constexpr const char* kTerminateChildVariable = "MQ_XVFB_SETWRIGHT_TERMINATE_CHILD";

// Under Xvfb: the window system is up (as the program's start makes it), the dialog shows, and a SIGTERM arrives,
// as at a logout or a kill: the dialog closes as by its close box and the run ends writing nothing. A dialog still
// open a minute later (the child has two) is cancelled and the test fails.
void RunTerminateChild() {
  TempFolder temp;
  PlaceToolOnDesktop(temp);
  platform::ScopedHeadlessMessageBoxes boxes;
  platform::GetWindowSystem();

  struct Watch {
    GtkDialog* dialog = nullptr;
    guint fallback = 0;
    bool timedOut = false;
  } watch;
  platform::SetControlDialogShownHook([&watch] {
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
      if (GTK_IS_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
        watch.dialog = GTK_DIALOG(item->data);
      }
    }
    g_list_free(windows);
    watch.fallback = g_timeout_add(
        60000,
        [](gpointer data) -> gboolean {
          auto& late = *static_cast<Watch*>(data);
          late.fallback = 0;
          late.timedOut = true;
          gtk_dialog_response(late.dialog, 2);
          return G_SOURCE_REMOVE;
        },
        &watch);
    std::raise(SIGTERM);
    return 0;  // no button: only the signal ends the dialog
  });
  const CToolDescription description;
  EXPECT_EQ(RunToolProgram(description), kToolExitDone);
  platform::SetControlDialogShownHook({});
  if (watch.fallback != 0) {
    g_source_remove(watch.fallback);
  }
  EXPECT_NE(watch.dialog, nullptr);
  EXPECT_FALSE(watch.timedOut) << "the dialog stayed open after SIGTERM";
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(std::filesystem::is_empty(temp.Host() / "bin" / "UserData"));
}

TEST(SetwrightDesktopTest, SigtermClosesTheDialogAsItsCloseBox) {
  if (std::getenv(kTerminateChildVariable) != nullptr) {
    RunTerminateChild();
    return;
  }
  RunTestUnderXvfb("SetwrightDesktopTest.SigtermClosesTheDialogAsItsCloseBox", kTerminateChildVariable);
}

}  // namespace
