#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <utility>

#include "01-platform/Clipboard.h"
#include "01-platform/SleepInhibitor.h"
#include "01-platform/headless/HeadlessControlDialog.h"
#include "01-platform/headless/HeadlessFileDialogSink.h"
#include "01-platform/headless/HeadlessPopupMenu.h"
#include "01-platform/headless/HeadlessTextViewer.h"
#include "01-platform/headless/HeadlessUserDataDialog.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/CInfiniteLoopWatch.h"
#include "07-app/Window.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/GameClock.h"
#include "07-app/game/GameWindow.h"
#include "GameTestSupport.h"
#include "support/BytesRead.h"
#include "support/FifoWatchdog.h"
#include "support/ProgramEndRequest.h"
#include "support/SjisLiteral.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

void PressKeys(HeadlessWindowSystem& system, WindowHandle window, std::initializer_list<std::pair<int, bool>> keys) {
  for (const auto& [key, down] : keys) {
    system.InjectKey(window, key, down);
  }
}

std::string ConfigText(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

TEST_F(GameRunTest, StartsCentredPresentsBlackFramesAndWritesConfigOnExit) {
  ASSERT_EQ(Execute(120), 0);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(description.firstScreens, 1);
  EXPECT_EQ(Scene().updates, 120);
  EXPECT_EQ(Scene().presents, 120);

  const std::string config = temp.Read("bin/UserData/Config.ini");
  EXPECT_NE(config.find("PosX\t\t\t= 112"), std::string::npos) << "centred on the 1024x768 screen";
  EXPECT_NE(config.find("PosY\t\t\t= 84"), std::string::npos);
  EXPECT_NE(config.find("Width\t\t\t= 800"), std::string::npos);
}

TEST_F(GameRunTest, PresentedFramesAreBlack800x600) {
  PresentedFrame frame;
  int presented = 0;
  Scene().onUpdate = [&](int pass) {
    if (pass == 3) {
      frame = *system.LastPresentedFrame(Hwnd());
      presented = system.PresentedFrameCount(Hwnd());
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  EXPECT_GE(presented, 2);
  EXPECT_EQ(frame.width, 800);
  EXPECT_EQ(frame.height, 600);
  EXPECT_EQ(frame.At(0, 0), 0xFF000000u);
  EXPECT_EQ(frame.At(799, 599), 0xFF000000u);
}

TEST_F(GameRunTest, AStoredPositionIsKeptOnTheScreen) {
  struct Case {
    const char* posX;
    const char* posY;
    const char* height;
    ScreenRect expected;
  };
  const Case cases[] = {
      {"PosX = 5000", "PosY = 700", "Height = 630", {224, 138, 1024, 768}},
      {"PosX = -10000", "PosY = 50", "Height = 600", {112, 84, 912, 684}},
      {"PosX = -30", "PosY = 20", "Height = 600", {0, 20, 800, 620}},
      // The largest values the file can hold still give a place on the screen, and that place is written back.
      {"PosX = 2147483647", "PosY = 2147483647", "Height = 600", {224, 168, 1024, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.posX);
    temp.Write("bin/UserData/Config.ini", ConfigText({c.posX, c.posY, "Width = 800", c.height}));
    ScreenRect seen;
    NewScene().onUpdate = [&](int) {
      seen = system.GetWindowRect(Hwnd());
      app->SetRunning(false);
    };
    ASSERT_EQ(Execute(), 0);
    EXPECT_EQ(seen, c.expected);
    const std::string written = temp.Read("bin/UserData/Config.ini");
    EXPECT_NE(written.find("PosX\t\t\t= " + std::to_string(c.expected.left) + "\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("PosY\t\t\t= " + std::to_string(c.expected.top) + "\r\n"), std::string::npos);
  }
}

// Panels take parts of the screen (the work area is what they leave): a stored place keeps the whole framed window
// clear of them.
TEST_F(GameRunTest, AStoredPositionIsKeptInsideTheWorkArea) {
  system.SetFrameMargins(FrameMargins{5, 28, 5, 5});
  struct Case {
    ScreenRect work;
    const char* posX;
    const char* posY;
    ScreenPoint frame;
  };
  const Case cases[] = {
      // A panel along the bottom: a window left near the bottom comes back above it.
      {{0, 0, 1024, 728}, "PosX = 100", "PosY = 200", {100, 95}},
      {{0, 0, 1024, 728}, "PosX = 100", "PosY = 90", {100, 90}},
      // Panels along the top and the left: nothing starts under them.
      {{40, 30, 1024, 768}, "PosX = 10", "PosY = -20", {40, 30}},
      {{40, 30, 1024, 768}, "PosX = 5000", "PosY = 5000", {214, 135}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.posX) + " " + c.posY);
    system.SetWorkArea(c.work);
    temp.Write("bin/UserData/Config.ini", ConfigText({c.posX, c.posY, "Width = 800", "Height = 600"}));
    ScreenRect seen;
    NewScene().onUpdate = [&](int) {
      seen = system.GetWindowRect(Hwnd());
      app->SetRunning(false);
    };
    ASSERT_EQ(Execute(), 0);
    EXPECT_EQ(seen, (ScreenRect{c.frame.x + 5, c.frame.y + 28, c.frame.x + 805, c.frame.y + 628}));
  }
}

TEST_F(GameRunTest, TheClientSizeIsKeptInsideTheWorkAreaAndWrittenBackAsApplied) {
  system.SetWorkArea(ScreenRect{0, 0, 1024, 740});  // a panel takes the bottom 28 rows
  struct Case {
    const char* width;
    const char* height;
    ScreenSize expected;
  };
  const Case cases[] = {
      {"Width = 9999", "Height = 9999", {1024, 740}},
      {"Width = 65535", "Height = 65535", {1024, 740}},
      {"Width = 640", "Height = 900", {640, 740}},
      {"Width = 640", "Height = 480", {640, 480}},
      // A side under a tenth of the picture's (a 0 read from a damaged file, or the 1 an earlier run wrote back)
      // gives the picture's own size: with the size locked, as by default, the player could not undo it.
      {"Width = 0", "Height = 600", {800, 600}},
      {"Width = 800", "Height = 0", {800, 600}},
      {"Width = 1", "Height = 1", {800, 600}},
      {"Width = 640", "Height = 59", {800, 600}},
      {"Width = 79", "Height = 480", {800, 600}},
      {"Width = 80", "Height = 60", {80, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " " + c.height);
    temp.Write("bin/UserData/Config.ini", ConfigText({c.width, c.height}));
    ScreenRect client;
    NewScene().onUpdate = [&](int) {
      client = system.GetClientRect(Hwnd());
      app->SetRunning(false);
    };
    ASSERT_EQ(Execute(), 0);
    EXPECT_EQ(client, (ScreenRect{0, 0, c.expected.width, c.expected.height}));
    const std::string written = temp.Read("bin/UserData/Config.ini");
    EXPECT_NE(written.find("Width\t\t\t= " + std::to_string(c.expected.width) + "\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Height\t\t\t= " + std::to_string(c.expected.height) + "\r\n"), std::string::npos);
  }
}

// The window manager's frame takes room of the work area as well: the framed window fits, not the client alone.
TEST_F(GameRunTest, TheFramedWindowIsKeptInsideTheWorkArea) {
  system.SetWorkArea(ScreenRect{0, 0, 1024, 740});
  system.SetFrameMargins(FrameMargins{5, 28, 5, 5});
  const std::pair<const char*, ScreenSize> cases[] = {
      {"Height = 9999", {1014, 707}},
      {"Height = 707", {1014, 707}},
      {"Height = 480", {1014, 480}},
  };
  for (const auto& [height, expected] : cases) {
    SCOPED_TRACE(height);
    temp.Write("bin/UserData/Config.ini", ConfigText({"Width = 9999", height}));
    ScreenRect client;
    NewScene().onUpdate = [&](int) {
      client = system.GetClientRect(Hwnd());
      app->SetRunning(false);
    };
    ASSERT_EQ(Execute(), 0);
    EXPECT_EQ(client, (ScreenRect{0, 0, expected.width, expected.height}));
  }
}

// A size entered in the settings dialog under a tenth of the picture's gives the picture's own, as a stored one does.
TEST_F(GameRunTest, AnUnusableSizeFromTheSettingsGivesThePicturesOwnSize) {
  temp.Write("bin/UserData/Config.ini", ConfigText({"Width = 640", "Height = 480", "IsLockWindowSize = false"}));
  ScopedHeadlessControlDialog dialog;
  ScreenRect client;
  NewScene().onUpdate = [&](int pass) {
    if (pass == 1) {
      dialog.QueueType(4, 1289, "0");
      dialog.QueuePress(1);
      system.PostMessage(Hwnd(), WM_COMMAND, kCmdSettings, 0);
    } else if (pass == 3) {
      client = system.GetClientRect(Hwnd());
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  EXPECT_EQ(client, (ScreenRect{0, 0, 800, 600}));
  EXPECT_NE(temp.Read("bin/UserData/Config.ini").find("Width\t\t\t= 800\r\n"), std::string::npos);
}

// A "Config.ini" that cannot be loaded is offered for a reset at start, and Yes starts with the defaults and writes
// them back: also one far larger than any the game writes (1.5 GB, sparse), which is not read whole, and a FIFO,
// which would have held the game before its first frame.
TEST_F(GameRunTest, AnUnloadableSettingsFileIsOfferedForAReset) {
  const fs::path config = temp.Host() / "bin/UserData/Config.ini";
  FifoWatchdog watchdog;
  const std::function<void()> makes[] = {
      [&] {
        temp.Write("bin/UserData/Config.ini", ConfigText({"Width = 640", "Height = 480"}));
        fs::resize_file(config, std::uint64_t{1536} << 20);
      },
      [&] {
        fs::remove(config);
        ASSERT_TRUE(watchdog.Make(config));
      },
  };
  for (const auto& make : makes) {
    make();
    boxes.Clear();
    boxes.QueueAnswer(IDYES);
    NewScene();
    const std::uint64_t before = BytesReadByThisProcess();
    ASSERT_EQ(Execute(3), 0);
    EXPECT_LT(BytesReadByThisProcess() - before, std::uint64_t{64} << 20) << "the start read the whole file";
    EXPECT_EQ(watchdog.Released(), 0) << "the start waited for a writer";
    EXPECT_EQ(Scene().updates, 3);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].title, Sjis("エラー"));
    EXPECT_NE(boxes.Boxes()[0].text.find(Sjis("設定データファイルを開けません。")), std::string::npos);
    ASSERT_TRUE(fs::is_regular_file(config));
    EXPECT_LT(fs::file_size(config), 4096u);
    EXPECT_NE(temp.Read("bin/UserData/Config.ini").find("Width\t\t\t= 800\r\n"), std::string::npos);
  }
}

TEST_F(GameRunTest, AltEnterSwitchesBetweenTheWindowAndTheLastFullScreenMode) {
  std::vector<std::pair<int, int>> seen;  // (ScreenMode, display mode) after each Alt+Enter
  Scene().onUpdate = [&](int pass) {
    if (pass % 5 == 1 && pass < 16) {
      PressKeys(system, Hwnd(), {{VK_MENU, true}, {VK_RETURN, true}, {VK_RETURN, false}, {VK_MENU, false}});
    } else if (pass % 5 == 4) {
      seen.emplace_back(GetSystemConfig().ScreenMode, CWindow::GetCurrentDisplayMode());
      EXPECT_EQ(system.IsFullScreen(Hwnd()), CWindow::GetCurrentDisplayMode() == kDisplayModeFullScreen);
    }
    if (pass == 16) {
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  const std::vector<std::pair<int, int>> expected = {{4, 2}, {1, 1}, {4, 2}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(GetSystemConfig().FullMode, 4);
  EXPECT_EQ(CWindow::GetCurrentDisplayMode(), kDisplayModeWindow) << "the game window leaves full screen at its end";
}

// Settings stored on a display with a 24-bit full screen, on one without it: the run is in the window and says so,
// while "Config.ini" keeps the 24-bit full screen unless the player chooses a mode during the run (Alt+Enter goes to
// the 32-bit full screen, a second one back to the window); the settings dialog applied without a mode change
// writes it as stored too.
TEST_F(GameRunTest, AStoredFullScreenTheDisplayLacksStaysInTheFileUnlessTheRunChoosesAMode) {
  ScopedHeadlessControlDialog dialog;
  const struct {
    int altEnters;
    bool settings;  // the settings dialog applied first
    const char* screenMode;
    const char* fullMode;
  } cases[] = {{0, false, "3", "3"}, {0, true, "3", "3"}, {1, false, "4", "4"}, {2, false, "1", "4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.altEnters << " Alt+Enter" << (c.settings ? ", settings applied" : ""));
    temp.Write("bin/UserData/Config.ini", ConfigText({"ScreenMode = 3", "FullMode = 3"}));
    NewScene();
    std::vector<std::pair<int, int>> seen;  // (ScreenMode, display mode) at the start, then after each Alt+Enter
    std::string applied;                    // the file the settings dialog wrote
    Scene().onUpdate = [&](int pass) {
      if (pass == 1 && c.settings) {
        dialog.QueuePress(1);
        system.PostMessage(Hwnd(), WM_COMMAND, kCmdSettings, 0);
      } else if (pass == 3 && c.settings) {
        applied = temp.Read("bin/UserData/Config.ini");
      }
      if (pass % 5 == 4) {
        seen.emplace_back(GetSystemConfig().ScreenMode, CWindow::GetCurrentDisplayMode());
        if (pass / 5 < c.altEnters) {
          PressKeys(system, Hwnd(), {{VK_MENU, true}, {VK_RETURN, true}, {VK_RETURN, false}, {VK_MENU, false}});
        } else {
          app->SetRunning(false);
        }
      }
    };
    ASSERT_EQ(Execute(), 0);
    std::vector<std::pair<int, int>> expected = {{1, 1}, {4, 2}, {1, 1}};
    expected.resize(static_cast<std::size_t>(c.altEnters) + 1);
    EXPECT_EQ(seen, expected);
    const std::string config = temp.Read("bin/UserData/Config.ini");
    EXPECT_NE(config.find(std::string("ScreenMode\t\t= ") + c.screenMode + "\r\n"), std::string::npos) << config;
    EXPECT_NE(config.find(std::string("FullMode\t\t= ") + c.fullMode + "\r\n"), std::string::npos) << config;
    if (c.settings) {
      EXPECT_NE(applied.find("ScreenMode\t\t= 3\r\n"), std::string::npos) << applied;
    }
  }
  EXPECT_EQ(dialog.RunCount(), 1);
}

TEST_F(GameRunTest, ClosingAsksFirstAndNoKeepsTheGameRunning) {
  Scene().onUpdate = [&](int pass) {
    if (pass == 1) {
      boxes.QueueAnswer(IDNO);
      system.InjectCloseRequest(Hwnd());
    } else if (pass == 5) {
      boxes.QueueAnswer(IDYES);
      system.InjectCloseRequest(Hwnd());
    }
  };
  ASSERT_EQ(Execute(), 0);
  EXPECT_GE(Scene().updates, 5);
  EXPECT_LE(Scene().updates, 7);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  for (const BoxRequest& box : boxes.Boxes()) {
    EXPECT_EQ(box.title, Sjis("終了確認"));
    EXPECT_EQ(box.text, "Vesprin" + Sjis(" を終了します。\nよろしいですか？"));
    EXPECT_EQ(box.style & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
  }
  EXPECT_FALSE(temp.Read("bin/UserData/Config.ini").empty()) << "a confirmed exit still writes Config.ini";
}

TEST_F(GameRunTest, F10OpensTheMenuWithItsStatesAndTheChoiceRuns) {
  temp.Write("bin/ReadMe.txt", "line one\r\nline two\r\n");
  ScopedHeadlessPopupMenu menu;
  ScopedHeadlessTextViewer viewer;
  menu.QueueChoice(kCmdReadMe);
  Scene().onUpdate = [&](int pass) {
    if (pass == 1) {
      PressKeys(system, Hwnd(), {{VK_F10, true}, {VK_F10, false}});
    } else if (pass == 4) {
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  ASSERT_EQ(menu.Shown().size(), 1u);
  const std::vector<MenuItem>& items = menu.Shown()[0];
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].caption, Sjis("システム(&S)"));
  const MenuItem& modes = items[1].items[0];
  ASSERT_EQ(modes.items.size(), 6u);
  EXPECT_FALSE(modes.items[0].grayed) << "32 bits are offered";
  EXPECT_TRUE(modes.items[1].grayed) << "24 bits are not";
  EXPECT_TRUE(modes.items[2].grayed);
  EXPECT_FALSE(modes.items[3].grayed);
  EXPECT_TRUE(modes.items[5].checked) << "the window is the current mode";
  EXPECT_FALSE(modes.items[0].checked);
  EXPECT_TRUE(items[1].items[1].grayed) << "standard size is grey at 800x600";
  EXPECT_FALSE(items[2].items[0].grayed) << "ReadMe.txt exists";
  EXPECT_FALSE(items[2].items[1].grayed) << "the start-up diagnosis wrote Info.txt";
  EXPECT_FALSE(temp.Read("bin/UserData/Info.txt").empty());

  ASSERT_EQ(viewer.Shown().size(), 1u);
  EXPECT_EQ(viewer.Shown()[0].title, "ReadMe");
  EXPECT_EQ(viewer.Shown()[0].text, "line one\r\nline two\r\n");
  // The viewer wears the game window's icons.
  EXPECT_EQ(viewer.Shown()[0].largeIcon, kLargeIconId);
  EXPECT_EQ(viewer.Shown()[0].smallIcon, kSmallIconId);
}

TEST_F(GameRunTest, F10TakenByTheGameDoesNotOpenTheMenu) {
  ScopedHeadlessPopupMenu menu;
  // A listener ahead of the game window that takes the key messages as the focused control of a scene would.
  class KeyTaker : public CMessageListener {
   public:
    int HandleMessage(WindowHandle, std::uint32_t message, WPARAM, LPARAM) override {
      return message == 0x800A || message == 0x800C ? 1 : 0;
    }
  } taker;
  Scene().onUpdate = [&](int pass) {
    if (pass == 1) {
      AddMainWindowListener(&taker, 10);
      PressKeys(system, Hwnd(), {{VK_F10, true}, {VK_F10, false}});
    } else if (pass == 3) {
      app->GetWindow().GetListenerChain().Remove(&taker);
      PressKeys(system, Hwnd(), {{VK_MENU, true}, {VK_MENU, false}});
    } else if (pass == 5) {
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  EXPECT_EQ(menu.Shown().size(), 1u) << "only the lone Alt opened it";
}

TEST_F(GameRunTest, TheCaptureSaveDialogRemembersTheFileTypeShownLast) {
  ScopedHeadlessFileDialogs dialogs;
  CaptureSaveFilterIndex() = 3;
  dialogs.QueueCancel(2);
  dialogs.QueueAnswer(FileDialogChoice{temp.Engine() + "shot.png", 2});
  dialogs.QueueAnswer(FileDialogChoice{temp.Engine() + "shot.xyz", 4});
  Scene().onUpdate = [&](int pass) {
    if (pass <= 3) {
      system.PostMessage(Hwnd(), WM_COMMAND, kCmdSaveScreen, 0);
    } else if (pass == 5) {
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  ASSERT_EQ(dialogs.Requests().size(), 3u);
  EXPECT_EQ(dialogs.Requests()[0].filterIndex, 3) << "JPEG the first time";
  EXPECT_EQ(dialogs.Requests()[1].filterIndex, 2) << "the type shown when the player cancelled";
  EXPECT_EQ(dialogs.Requests()[2].filterIndex, 2);
  EXPECT_EQ(dialogs.Requests()[0].title, Sjis("画面を保存"));
  EXPECT_EQ(dialogs.Requests()[0].defaultExtension, "jpg");
  EXPECT_EQ(dialogs.Requests()[0].filters.size(), 4u);
  EXPECT_EQ(temp.Read("shot.png").substr(1, 3), "PNG");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, Sjis("画面の保存に失敗しました。"));
  EXPECT_EQ(CaptureSaveFilterIndex(), 4);
}

TEST_F(GameRunTest, CopyingTheScreenPutsA24BitBitmapOnTheClipboard) {
  ClearHeadlessClipboard();
  Scene().onUpdate = [&](int pass) {
    if (pass == 1) {
      system.PostMessage(Hwnd(), WM_COMMAND, kCmdCopyScreen, 0);
    } else if (pass == 3) {
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  EXPECT_EQ(GetHeadlessClipboardDib().size(), 40u + 800u * 3u * 600u);
}

class TestScriptError : public CException_Script {
 public:
  TestScriptError() : CException_Script("x") {}
  std::string GetName() const override { return "ScriptException"; }
};

TEST_F(GameRunTest, AScriptErrorEndsTheGameWithItsBoxAndStillWritesConfig) {
  Scene().onUpdate = [](int pass) {
    if (pass == 2) {
      throw TestScriptError();
    }
  };
  ASSERT_EQ(Execute(), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, Sjis("スクリプトの実行に失敗しました。"));
  EXPECT_EQ(boxes.Boxes()[0].title, Sjis("予期せぬスクリプトエラー"));
  EXPECT_FALSE(temp.Read("bin/UserData/Config.ini").empty());
  EXPECT_EQ(runtime.writes, 0) << "the share data is written only after a normal main loop";
}

TEST_F(GameRunTest, NoFirstScreenIsAnInternalError) {
  description.scene = nullptr;
  ASSERT_EQ(Execute(), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Internal Error");
  EXPECT_NE(boxes.Boxes()[0].text.find("KZD01T-1.0-3-202"), std::string::npos);
}

TEST_F(GameRunTest, AnUnreadableShareFileAsksWhetherToReset) {
  temp.Write("bin/UserData/Share.dat", "damaged");
  runtime.readResult = 1;
  boxes.QueueAnswer(IDNO);
  ASSERT_EQ(Execute(), 0);
  EXPECT_EQ(Scene().updates, 0) << "No ends the program before the main loop";
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, Sjis("エラー"));
  EXPECT_EQ(boxes.Boxes()[0].style & MB_TYPEMASK, MB_YESNO);

  boxes.Clear();
  NewScene();
  boxes.QueueAnswer(IDYES);
  runtime.resets = 0;
  ASSERT_EQ(Execute(5), 0);
  EXPECT_EQ(Scene().updates, 5);
  EXPECT_EQ(runtime.resets, 2) << "reset before reading and again after Yes";
  EXPECT_EQ(runtime.writes, 1) << "the share data is written at the end of a normal run only";
}

// Told to end (a logout) while the start asks whether to reset what did not read: the run ends as by No, and the
// player's files stay as they are: the settings are not written over with the defaults; the share data is neither
// reset nor written, while the settings, which read, are written back.
TEST_F(GameRunTest, ToldToEndWhileTheStartAsksToResetTheSettingsTheyStayAsTheyAre) {
  // Larger than any settings file the game writes, so it is not read.
  std::string settings = ConfigText({"Width = 640", "Height = 480"});
  settings.resize((std::size_t{1} << 20) + 1, '/');
  temp.Write("bin/UserData/Config.ini", settings);
  EndTheProgramWhileTheNextBoxIsUp(system, boxes);
  EXPECT_THROW(Execute(), CException_Abort);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(Scene().updates, 0);
  EXPECT_TRUE(temp.Read("bin/UserData/Config.ini") == settings) << "the settings were written over";
}

TEST_F(GameRunTest, ToldToEndWhileTheStartAsksToResetTheShareDataItIsKept) {
  temp.Write("bin/UserData/Share.dat", "damaged");
  runtime.readResult = 1;
  EndTheProgramWhileTheNextBoxIsUp(system, boxes);
  ASSERT_EQ(Execute(), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(Scene().updates, 0);
  EXPECT_EQ(runtime.resets, 1) << "reset after the question";
  EXPECT_EQ(runtime.writes, 0) << "written at the end";
  EXPECT_EQ(temp.Read("bin/UserData/Config.ini").rfind("// System Config\r\n", 0), 0u);
}

// Told to end (a logout) while the start asks whether to stop, once the player cancelled the choice between two
// folders of user data: nobody is there to answer, so the start stops as by Yes, before the game's first screen and
// before a file is written in either folder.
TEST_F(GameRunTest, ToldToEndWhileTheUserDataChoiceAsksToStopTheStartStops) {
  const std::string savedGames = "home/SavedGames/Thornbeacon cobalt/ヴェスプリン 体験版/UserData/";
  temp.Write("bin/UserData/VPShare.dat", "");
  temp.Write(savedGames + "VPShare.dat", "");
  ScopedHeadlessUserDataDialog dialog;
  dialog.QueueAction(HeadlessUserDataDialog::Action::Cancel);
  EndTheProgramWhileTheNextBoxIsUp(system, boxes);
  EXPECT_NE(Execute(), 0);
  EXPECT_EQ(dialog.RunCount(), 1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, Sjis("中断確認"));
  EXPECT_EQ(description.firstScreens, 0);
  EXPECT_EQ(runtime.writes, 0);
  for (const std::string& folder : {std::string("bin/UserData/"), savedGames}) {
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Host() / folder), fs::directory_iterator()), 1) << folder;
  }
}

// A logout while the game plays: the main loop ends, and the scenes' end runs their scripts (here a destroy label
// that counts to 100,000, past the turns after which a script that plays is cut once the program is told to end)
// to their end, as after an ordinary close; the share data is then saved. One that never ends is cut when it comes
// to its report, whether the player stopped the reports or not, and the end still goes on to save the share data;
// the run then ends as by an error (no box: nobody is there to read it).
struct LogoutCase {
  const char* name;
  int turns;  // kForEver: a loop that never ends
  bool reportsStopped;
};
constexpr int kForEver = -1;

class LogoutTest : public GameRunTest, public testing::WithParamInterface<LogoutCase> {};

TEST_P(LogoutTest, TheScenesEndRunsToItsEndOrIsCutAndTheShareDataIsSaved) {
  const LogoutCase& c = GetParam();
  if (c.reportsStopped) {
    boxes.QueueAnswer(platform::IDYES);
    ReportInfiniteLoop(1, 1, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    boxes.Clear();
  }
  int counted = 0;
  runtime.onScenesEnd = [&counted, &c] {
    CInfiniteLoopWatch watch(1, 1);
    while (c.turns == kForEver || counted < c.turns) {
      watch.Turn();
      ++counted;
    }
  };
  Scene().onUpdate = [this](int pass) {
    if (pass == 2) {
      system.InjectQuitRequest();
    }
  };
  EXPECT_EQ(Execute(), 0);
  EXPECT_EQ(Scene().updates, 2);
  if (c.turns == kForEver) {
    EXPECT_EQ(counted, CInfiniteLoopWatch::kReportTurns - 1) << "cut elsewhere than at its report";
    EXPECT_TRUE(IsErrorShown());
  } else {
    EXPECT_EQ(counted, c.turns) << "the destroy label was cut";
    EXPECT_FALSE(IsErrorShown());
  }
  EXPECT_EQ(runtime.writes, 1) << "the share data was not saved";
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].title;
  EXPECT_EQ(temp.Read("bin/UserData/Config.ini").rfind("// System Config\r\n", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, LogoutTest,
                         testing::Values(LogoutCase{"Finite", 100000, false}, LogoutCase{"ForEver", kForEver, false},
                                         LogoutCase{"ForEverReportsStopped", kForEver, true}),
                         [](const testing::TestParamInfo<LogoutCase>& info) { return std::string(info.param.name); });

TEST_F(GameRunTest, AnInactiveWindowPausesTheSceneButKeepsThePace) {
  std::uint32_t pausedAt = 0;
  Scene().onUpdate = [&](int pass) {
    if (pass == 2) {
      system.InjectFocus(Hwnd(), false);
      pausedAt = clock.NowMs();
    }
  };
  ASSERT_EQ(Execute(62), 0);
  EXPECT_EQ(Scene().updates, 2);
  EXPECT_EQ(Scene().draws, 2);
  // 61 paced waits (the second pass's and 60 paused passes) at 60 frames per second.
  EXPECT_NEAR(static_cast<double>(clock.NowMs() - pausedAt), 1017.0, 2.0);

  // A full-screen movie keeps the scene running, undrawn.
  NewScene().onUpdate = [&](int pass) {
    if (pass == 2) {
      system.InjectFocus(Hwnd(), false);
      GetGameTimeFlags().moviePlaying = true;
    }
  };
  ASSERT_EQ(Execute(10), 0);
  EXPECT_EQ(Scene().updates, 10);
  EXPECT_LE(Scene().draws, 3);
  EXPECT_FALSE(GetGameTimeFlags().moviePlaying) << "the shutdown clears the flag";
}

TEST_F(GameRunTest, AResizedWindowKeepsItsClientAreaAt4x3UnlessShiftIsHeld) {
  temp.Write("bin/UserData/Config.ini", ConfigText({"IsLockWindowSize = false"}));
  std::vector<ScreenRect> seen;
  Scene().onUpdate = [&](int pass) {
    if (pass == 1) {
      system.SetWindowPos(Hwnd(), ZOrder::Keep, 0, 0, 1000, 700, SWP_NOMOVE);
    } else if (pass == 4) {
      seen.push_back(system.GetClientRect(Hwnd()));
      system.InjectKey(Hwnd(), VK_SHIFT, true);
      system.SetWindowPos(Hwnd(), ZOrder::Keep, 0, 0, 900, 500, SWP_NOMOVE);
    } else if (pass == 7) {
      seen.push_back(system.GetClientRect(Hwnd()));
      system.InjectKey(Hwnd(), VK_SHIFT, false);
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (ScreenRect{0, 0, 1000, 750}));
  EXPECT_EQ(seen[1], (ScreenRect{0, 0, 900, 500}));
}

// A window manager sizes the window itself while the player drags its frame: it is told the 4:3 to keep in advance
// (Windows would ask at each step), and nothing while Shift is held.
TEST_F(GameRunTest, TheDesktopIsToldToKeepADraggedFrameAt4x3UnlessShiftIsHeld) {
  temp.Write("bin/UserData/Config.ini", ConfigText({"IsLockWindowSize = false"}));
  std::vector<ScreenSize> asked;
  Scene().onUpdate = [&](int pass) {
    if (pass == 1 || pass == 3 || pass == 5) {
      asked.push_back(system.GetSizingAspect(Hwnd()));
    }
    if (pass == 1 || pass == 3) {
      system.InjectKey(Hwnd(), VK_SHIFT, pass == 1);
    } else if (pass == 5) {
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  EXPECT_EQ(asked, (std::vector<ScreenSize>{{800, 600}, {0, 0}, {800, 600}}));
}

// A desktop that kept the client area at 4:3 while it sized the window rounded one side or the other: the size it
// gave stands (a size the game asked for in the middle of a drag would end the drag).
TEST_F(GameRunTest, ASizeTheDesktopKeptAt4x3Stands) {
  temp.Write("bin/UserData/Config.ini", ConfigText({"IsLockWindowSize = false"}));
  const ScreenSize sizes[] = {{782, 587}, {783, 587}, {1000, 750}};
  std::vector<ScreenSize> seen;
  Scene().onUpdate = [&](int pass) {
    if (pass > 1) {
      const ScreenRect client = system.GetClientRect(Hwnd());
      seen.push_back(ScreenSize{client.Width(), client.Height()});
    }
    if (pass <= static_cast<int>(std::size(sizes))) {
      const ScreenSize size = sizes[pass - 1];
      system.SetWindowPos(Hwnd(), ZOrder::Keep, 0, 0, size.width, size.height, SWP_NOMOVE);
    } else {
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  EXPECT_EQ(seen, (std::vector<ScreenSize>(std::begin(sizes), std::end(sizes))));
}

}  // namespace

namespace {

TEST_F(GameRunTest, TheSettingsCommandWritesTheThreeFilesOnlyWhenApplied) {
  ScopedHeadlessControlDialog dialog;
  Scene().onUpdate = [&](int pass) {
    if (pass == 1) {
      system.PostMessage(Hwnd(), WM_COMMAND, kCmdSettings, 0);  // closed without applying
    } else if (pass == 3) {
      EXPECT_EQ(temp.Read("bin/UserData/VPConfig.ini"), "");
      dialog.QueuePress(1);
      system.PostMessage(Hwnd(), WM_COMMAND, kCmdSettings, 0);
    } else if (pass == 5) {
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  EXPECT_EQ(dialog.RunCount(), 2);
  EXPECT_FALSE(temp.Read("bin/UserData/VPConfig.ini").empty());
  EXPECT_EQ(temp.Read("bin/UserData/VPKeyMap.dat").substr(0, 8), "KZD01KEY");
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace

namespace {

TEST_F(GameRunTest, TheAboutBoxShowsTheTitlesWithTheProgramsIcon) {
  Scene().onUpdate = [&](int pass) {
    if (pass == 1) {
      system.PostMessage(Hwnd(), WM_COMMAND, kCmdAbout, 0);
    } else if (pass == 3) {
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  const BoxRequest& box = boxes.Boxes()[0];
  EXPECT_EQ(box.title, Sjis("バージョン情報"));
  EXPECT_EQ(box.style & MB_ICONMASK, MB_USERICON);
  EXPECT_EQ(box.userIcon, 186);
  EXPECT_EQ(
      box.text.rfind("Vesprin version 1.0\n\nHXM System version 6.084\ncredits\nrights\n\nUsing Library:\nlibogg", 0),
      0u);
}

TEST_F(GameRunTest, AnExposedWindowShowsTheLastFrameWhileABoxIsOpenAndNothingElseRuns) {
  ClearHeadlessClipboard();
  Scene().onUpdate = [&](int pass) {
    if (pass == 2) {
      system.PostMessage(Hwnd(), WM_COMMAND, kCmdAbout, 0);
    } else if (pass == 4) {
      app->SetRunning(false);
    }
  };
  int turns = 0;
  int presentedBefore = 0;
  int updates = 0;
  int draws = 0;
  int presents = 0;
  PresentedFrame shown;
  bool copiedWhileOpen = false;
  boxes.WhileOpen([&](const BoxRequest&) {
    if (++turns == 1) {
      // A closed menu left its pixels on the window; then the desktop exposes it, and a command comes in.
      system.FillClient(Hwnd(), 0xFFE0E0E0u);
      system.FlushPresentation();
      presentedBefore = system.PresentedFrameCount(Hwnd());
      updates = Scene().updates;
      draws = Scene().draws;
      presents = Scene().presents;
      system.InjectExpose(Hwnd());
      system.PostMessage(Hwnd(), WM_COMMAND, kCmdCopyScreen, 0);
      return true;
    }
    EXPECT_EQ(system.PresentedFrameCount(Hwnd()), presentedBefore + 1) << "the box's loop painted the window";
    shown = *system.LastPresentedFrame(Hwnd());
    EXPECT_EQ(Scene().updates, updates);
    EXPECT_EQ(Scene().draws, draws);
    EXPECT_EQ(Scene().presents, presents);
    copiedWhileOpen = !GetHeadlessClipboardDib().empty();
    return false;
  });
  ASSERT_EQ(Execute(), 0);
  EXPECT_EQ(turns, 2);
  ASSERT_EQ(shown.width, 800);
  EXPECT_EQ(shown.At(60, 40), 0xFF000000u) << "the game's last frame, not the menu's pixels";
  EXPECT_EQ(shown.At(799, 599), 0xFF000000u);
  EXPECT_FALSE(copiedWhileOpen) << "the command waits for the main loop";
  EXPECT_FALSE(GetHeadlessClipboardDib().empty()) << "and runs once the box is closed";
}

TEST_F(GameRunTest, MaximisingTheWindowGoesToFullScreen) {
  int screenMode = 0;
  Scene().onUpdate = [&](int pass) {
    if (pass == 1) {
      system.ShowWindow(Hwnd(), SW_MAXIMIZE);
    } else if (pass == 4) {
      screenMode = GetSystemConfig().ScreenMode;
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  EXPECT_EQ(screenMode, 4);
}

// The desktop resizes the window it maximises and says it is maximised, in either order: the maximised size is no
// size the player gave it, so the window comes back from the full screen at the size it had.
TEST_F(GameRunTest, TheSizeAMaximiseBringsIsNotKeptInEitherOrder) {
  for (const bool resizeFirst : {true, false}) {
    SCOPED_TRACE(resizeFirst ? "resized, then maximised" : "maximised, then resized");
    temp.Write("bin/UserData/Config.ini", ConfigText({"Width = 640", "Height = 480", "IsLockWindowSize = false"}));
    ScreenRect client;
    int fullScreenMode = 0;
    // Each in a pass of its own, as a busy desktop delivers them.
    const auto desktopStep = [&](bool resize) {
      if (resize) {
        const ScreenRect work = system.GetWorkArea();
        system.SetWindowPos(Hwnd(), ZOrder::Keep, 0, 0, work.Width(), work.Height(), SWP_NOMOVE | SWP_NOZORDER);
      } else {
        system.ShowWindow(Hwnd(), SW_MAXIMIZE);
      }
    };
    NewScene().onUpdate = [&](int pass) {
      if (pass == 1 || pass == 2) {
        desktopStep((pass == 1) == resizeFirst);
      } else if (pass == 4) {
        fullScreenMode = GetSystemConfig().ScreenMode;
        system.PostMessage(Hwnd(), WM_SYSKEYUP, VK_RETURN, 0);  // Alt+Enter: back to the window
      } else if (pass == 6) {
        client = system.GetClientRect(Hwnd());
        app->SetRunning(false);
      }
    };
    ASSERT_EQ(Execute(), 0);
    EXPECT_EQ(fullScreenMode, 4);
    EXPECT_EQ(client, (ScreenRect{0, 0, 640, 480}));
    EXPECT_NE(temp.Read("bin/UserData/Config.ini").find("Width\t\t\t= 640\r\n"), std::string::npos);
  }
}

TEST_F(GameRunTest, ThePowerSettingsHoldBackTheScreenSaverAndSleepWhileTheGameRuns) {
  ScopedHeadlessSleepInhibitor sleep;
  temp.Write("bin/UserData/Config.ini",
             ConfigText({"IsCancelScreenSave = false", "IsCancelSleep = true", "IsCancelMonitorOff = false"}));
  // Each pass sees the requests, then changes settings as the settings dialog does.
  struct Step {
    bool cancelScreenSave;
    bool cancelSleep;
    bool cancelMonitorOff;
  };
  const Step changes[] = {{false, false, true}, {true, true, false}, {false, false, false}};
  std::vector<std::pair<bool, bool>> seen;  // (screen saver allowed, sleep held)
  Scene().onUpdate = [&](int pass) {
    seen.emplace_back(system.IsScreenSaverAllowed(), sleep.IsHeld());
    if (pass > 3) {
      app->SetRunning(false);
      return;
    }
    const Step& step = changes[pass - 1];
    CSystemConfig& config = GetSystemConfig();
    config.IsCancelScreenSave = step.cancelScreenSave;
    SendConfigChange(kChangeCancelScreenSave, step.cancelScreenSave);
    config.IsCancelSleep = step.cancelSleep;
    SendConfigChange(kChangeCancelSleep, step.cancelSleep);
    config.IsCancelMonitorOff = step.cancelMonitorOff;
    SendConfigChange(kChangeCancelMonitorOff, step.cancelMonitorOff);
  };
  ASSERT_EQ(Execute(), 0);
  const std::vector<std::pair<bool, bool>> expected = {{true, true}, {false, false}, {false, true}, {true, false}};
  EXPECT_EQ(seen, expected);
  temp.Write("bin/UserData/Config.ini", ConfigText({"IsCancelScreenSave = true"}));
  NewScene().onUpdate = [&](int) {
    seen.assign(1, {system.IsScreenSaverAllowed(), sleep.IsHeld()});
    app->SetRunning(false);
  };
  ASSERT_EQ(Execute(), 0);
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}}));
  EXPECT_TRUE(system.IsScreenSaverAllowed()) << "the game's end lets the screen saver start again";
  EXPECT_FALSE(sleep.IsHeld());
}

TEST_F(GameRunTest, WithoutAFullScreenModeTheWindowNeverGetsAMaximiseBox) {
  system.SetDisplayModes({{1024, 768, 32, 60}});
  temp.Write("bin/UserData/Config.ini", ConfigText({"IsLockWindowSize = false"}));
  std::vector<std::uint32_t> styles;
  int fullScreenMode = 0;
  Scene().onUpdate = [&](int pass) {
    if (pass == 1) {
      styles.push_back(system.GetStyle(Hwnd()));
      // The size is locked from the settings dialog, then the game goes to the virtual full screen and back.
      GetSystemConfig().IsLockWindowSize = true;
      SendConfigChange(kChangeLockWindowSize, 1);
      styles.push_back(system.GetStyle(Hwnd()));
      system.PostMessage(Hwnd(), WM_COMMAND, kCmdVirtualFullScreen, 0);
    } else if (pass == 3) {
      fullScreenMode = CWindow::GetCurrentDisplayMode();
      system.PostMessage(Hwnd(), WM_COMMAND, kCmdWindow, 0);
    } else if (pass == 5) {
      EXPECT_EQ(CWindow::GetCurrentDisplayMode(), kDisplayModeWindow);
      styles.push_back(system.GetStyle(Hwnd()));
      app->SetRunning(false);
    }
  };
  ASSERT_EQ(Execute(), 0);
  EXPECT_EQ(fullScreenMode, kDisplayModeVirtualFullScreen);
  ASSERT_EQ(styles.size(), 3u);
  for (const std::uint32_t style : styles) {
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0u) << std::hex << style;
    EXPECT_NE(style & WS_CAPTION, 0u);
  }
  EXPECT_NE(styles[0] & WS_THICKFRAME, 0u) << "the size was free at the start";
  EXPECT_EQ(styles[1] & WS_THICKFRAME, 0u);
  EXPECT_EQ(styles[2] & WS_THICKFRAME, 0u);
}

TEST_F(GameRunTest, AnEndingSessionSavesAndEndsTheProcess) {
  Scene().onUpdate = [&](int pass) {
    if (pass == 2) {
      system.PostMessage(Hwnd(), WM_ENDSESSION, 1, 0);
    }
  };
  EXPECT_EXIT(Execute(), testing::ExitedWithCode(0), "");
  EXPECT_FALSE(temp.Read("bin/UserData/Config.ini").empty());
}

}  // namespace
