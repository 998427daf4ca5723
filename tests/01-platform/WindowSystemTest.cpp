/*
 * Checks that the headless window system behaves as Windows does towards a window procedure. Tests
 * inject keys, mouse, focus and text, which wait in a queue; Pump takes each message out and
 * dispatches it to the recording procedure, which logs it and passes it on to the default
 * handling. That handling may send further messages, so the log shows both the input and what
 * followed from it. Some calls, such as destroying a window or releasing the capture, reach the
 * procedure at once, and their tests read the log without pumping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "01-platform/KeyTable.h"
#include "01-platform/MessageBox.h"
#include "01-platform/WindowSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "01-platform/headless/HeadlessWindowSystem.h"

namespace {

using namespace platform;

// A window procedure is a plain function and has no way to the fixture, so the running test's log
// is reached through this pointer. It is null between tests.
std::vector<WindowMessage>* gLog = nullptr;

// Logs before the default handling, so messages sent from inside that handling come after the one
// that caused them.
LRESULT RecordingProc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (gLog != nullptr) {
    gLog->push_back(WindowMessage{window, message, wParam, lParam});
  }
  return GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = &log;
    ASSERT_TRUE(system.RegisterClass(WindowClass{"TEST", &RecordingProc}));
    // Creating the window may already send messages. They land in the log too, which is why
    // readers of the log clear it first.
    window = system.CreateWindow("TEST", "title", WS_CAPTION);
    ASSERT_NE(window, nullptr);
  }
  // The window system is destroyed after this, and messages it sends then must not be recorded.
  void TearDown() override { gLog = nullptr; }

  // Pumps everything and returns the messages the procedure saw.
  std::vector<WindowMessage> Pump() {
    // Leaves out what was sent directly before the pump, so the result holds only what the pump
    // itself brought.
    log.clear();
    WindowMessage m;
    while (system.PeekMessage(m)) {
      system.DispatchMessage(m);
    }
    return log;
  }

  std::vector<WindowMessage> log;
  ScopedHeadlessWindowSystem system;
  WindowHandle window = nullptr;
};

TEST_F(WindowSystemTest, ClassesRegisterOnce) {
  EXPECT_TRUE(system.IsClassRegistered("TEST"));
  // A name can be taken once, even with the same procedure, and an empty name is refused.
  EXPECT_FALSE(system.RegisterClass(WindowClass{"TEST", &RecordingProc}));
  EXPECT_FALSE(system.RegisterClass(WindowClass{"", &RecordingProc}));
  EXPECT_EQ(system.CreateWindow("NONE", "", 0), nullptr);
}

TEST_F(WindowSystemTest, PostedMessagesComeBeforePaintAndPaintErasesBlack) {
  system.SetWindowPos(window, ZOrder::Keep, 10, 20, 4, 3, 0);
  // Takes the messages of the resize out of the way, so that the count of two below belongs to
  // this test's own steps.
  Pump();
  const std::uint32_t red = 0xFFFF0000u;
  // Puts a red pixel in the corner, so that the erase to black can be seen there afterwards.
  system.PresentPixels(window, 0, 0, PixelBlock{&red, 1, 1, 1});
  system.InvalidateRect(window, true);
  // Posted after the window was invalidated and still delivered first: a paint waits until the
  // queue has nothing else.
  system.PostMessage(window, WM_USER, 1, 2);
  const auto seen = Pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, WM_USER);
  EXPECT_EQ(seen[1].message, WM_PAINT);
  EXPECT_EQ(system.ClientPixels(window)[0], 0xFF000000u);
  EXPECT_TRUE(Pump().empty()) << "painting validates the window";
}

TEST_F(WindowSystemTest, GeometryChangesArriveAsMoveAndSize) {
  system.SetWindowPos(window, ZOrder::Keep, 10, 20, 300, 200, 0);
  const auto seen = Pump();
  // At least two, since other messages such as a paint may follow the move and the size.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, WM_MOVE);
  EXPECT_EQ(XFromLParam(seen[0].lParam), 10);
  EXPECT_EQ(seen[1].message, WM_SIZE);
  EXPECT_EQ(seen[1].wParam, SIZE_RESTORED);
  EXPECT_EQ(XFromLParam(seen[1].lParam), 300);
  EXPECT_EQ(YFromLParam(seen[1].lParam), 200);
  // Right and bottom are one past the last pixel: 10 + 300 = 310 and 20 + 200 = 220. The client
  // area is as large as the window in spite of its caption style, so converting a point only
  // subtracts the window's corner: 15 - 10 = 5.
  EXPECT_EQ(system.GetWindowRect(window), (ScreenRect{10, 20, 310, 220}));
  EXPECT_EQ(system.GetClientRect(window), (ScreenRect{0, 0, 300, 200}));
  EXPECT_EQ(system.ScreenToClient(window, ScreenPoint{15, 25}), (ScreenPoint{5, 5}));
}

TEST_F(WindowSystemTest, MouseInputCarriesClientPositionsAndKeyFlags) {
  system.SetWindowPos(window, ZOrder::Keep, 100, 50, 640, 480, 0);
  Pump();
  // A position left of the client area is negative and has to survive being packed into 16 bits of
  // the lParam.
  system.InjectMouseButton(window, HeadlessWindowSystem::MouseButton::Left, true, -3, 7);
  system.InjectMouseMove(window, 20, 30);
  system.InjectMouseWheel(window, -2);
  system.InjectMouseButton(window, HeadlessWindowSystem::MouseButton::Left, false, 20, 30);
  const auto seen = Pump();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(seen[0].wParam, MK_LBUTTON);
  EXPECT_EQ(XFromLParam(seen[0].lParam), -3);
  EXPECT_EQ(seen[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(seen[1].wParam, MK_LBUTTON);
  EXPECT_EQ(seen[2].message, WM_MOUSEWHEEL);
  // The high word is the wheel's travel, 120 for a notch, and has to be read as signed: -2 notches
  // are -240.
  EXPECT_EQ(static_cast<std::int16_t>(HiWord(seen[2].wParam)), -240);
  // The wheel call names no position, so the last mouse position counts, moved to the screen: 100
  // + 20 = 120 and 50 + 30 = 80.
  EXPECT_EQ(XFromLParam(seen[2].lParam), 120) << "wheel positions are screen pixels";
  EXPECT_EQ(YFromLParam(seen[2].lParam), 80);
  EXPECT_EQ(seen[3].message, WM_LBUTTONUP);
  // The flags describe the state after the event, so a release no longer carries its own button,
  // while the press above does.
  EXPECT_EQ(seen[3].wParam, 0u);
  EXPECT_FALSE(system.IsKeyDown(VK_LBUTTON));
}

TEST_F(WindowSystemTest, KeysBecomeKeyOrSystemKeyMessagesWithWindowsBits) {
  system.InjectKey(window, 'A', true);
  system.InjectKey(window, 'A', true, true);
  system.InjectKey(window, 'A', false);
  system.InjectKey(window, VK_F10, true);
  system.InjectKey(window, VK_F10, false);
  system.InjectKey(window, VK_MENU, true);
  system.InjectKey(window, 'X', true);
  system.InjectKey(window, 'X', false);
  system.InjectKey(window, VK_MENU, false);
  // Alt+Enter let go in the order it went down: Enter goes up as a key of Alt's chord.
  system.InjectKey(window, VK_MENU, true);
  // Enter goes down while Alt is held and comes up after it. It must still be a system key with
  // the Alt bit set, and the next Enter on its own must be an ordinary key again.
  system.InjectKey(window, VK_RETURN, true);
  system.InjectKey(window, VK_MENU, false);
  system.InjectKey(window, VK_RETURN, false);
  system.InjectKey(window, VK_RETURN, true);
  system.InjectKey(window, VK_RETURN, false);
  const auto seen = Pump();
  struct Expected {
    std::uint32_t message;
    WPARAM key;
    std::uint32_t bits;
  };
  // The low word is the repeat count, bits 16 to 23 the scan code, bit 29 is set with Alt, bit 30
  // when the key was already down and bit 31 on release. So 0x401E0001 is a repeat of scan code
  // 0x1E, 0xC01E0001 its release and 0xE02D0001 the release of 0x2D with Alt. F10 is a system key
  // without the Alt bit.
  const Expected expected[] = {
      {WM_KEYDOWN, 'A', 0x001E0001u},
      {WM_KEYDOWN, 'A', 0x401E0001u},
      {WM_KEYUP, 'A', 0xC01E0001u},
      {WM_SYSKEYDOWN, VK_F10, 0x00440001u},
      {WM_SYSKEYUP, VK_F10, 0xC0440001u},
      {WM_SYSKEYDOWN, VK_MENU, 0x20380001u},
      {WM_SYSKEYDOWN, 'X', 0x202D0001u},
      {WM_SYSKEYUP, 'X', 0xE02D0001u},
      {WM_SYSKEYUP, VK_MENU, 0xE0380001u},
      {WM_SYSKEYDOWN, VK_MENU, 0x20380001u},
      {WM_SYSKEYDOWN, VK_RETURN, 0x201C0001u},
      {WM_SYSKEYUP, VK_MENU, 0xE0380001u},
      {WM_SYSKEYUP, VK_RETURN, 0xE01C0001u},
      {WM_KEYDOWN, VK_RETURN, 0x001C0001u},
      {WM_KEYUP, VK_RETURN, 0xC01C0001u},
  };
  // F10 released unhandled opens the window menu through WM_SYSCOMMAND, and so does Alt+X at the letter X; the
  // release of an Alt that went with another key does not.
  std::vector<WindowMessage> keys;
  std::vector<LPARAM> keyMenus;
  for (const WindowMessage& m : seen) {
    // The menu commands come from the default handling in between the keys, so they are sorted out
    // before the keys are compared one by one.
    if (m.message == WM_SYSCOMMAND && m.wParam == SC_KEYMENU) {
      keyMenus.push_back(m.lParam);
    } else {
      keys.push_back(m);
    }
  }
  // Has to stop the test on a mismatch, since the loop uses the same index for both lists.
  ASSERT_EQ(keys.size(), std::size(expected));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(keys[i].message, expected[i].message);
    EXPECT_EQ(keys[i].wParam, expected[i].key);
    EXPECT_EQ(static_cast<std::uint32_t>(keys[i].lParam), expected[i].bits);
  }
  // F10 gives 0, for a menu without a letter, and Alt+X gives the letter in lower case.
  EXPECT_EQ(keyMenus, (std::vector<LPARAM>{0, 'x'}));
}

TEST_F(WindowSystemTest, LoneAltReleaseAndAltF4BecomeSystemCommands) {
  int menus = 0;
  system.SetKeyMenuHandler([&](WindowHandle, char) { ++menus; });
  system.InjectKey(window, VK_MENU, true);
  // A repeat of Alt itself does not count as another key, so the release still opens the menu, and
  // only once.
  system.InjectKey(window, VK_MENU, true, true);
  system.InjectKey(window, VK_MENU, false);
  Pump();
  EXPECT_EQ(menus, 1);
  system.InjectKey(window, VK_MENU, true);
  // The default handling turns Alt+F4 into a WM_CLOSE, and the default for that message destroys
  // the window.
  system.InjectKey(window, VK_F4, true);
  const auto seen = Pump();
  bool closed = false;
  for (const WindowMessage& m : seen) {
    closed = closed || m.message == WM_CLOSE;
  }
  EXPECT_TRUE(closed);
  EXPECT_FALSE(system.IsWindow(window)) << "an unhandled WM_CLOSE destroys the window";
}

// The handler is called at the first press of a key with Alt and gets a letter in lower case.
// Alt+S and Alt+3 count; the repeat of S, the H after Alt is up and the H with Ctrl and Alt do
// not. The releases of Alt add nothing either, because another key was pressed in between each
// time.
TEST_F(WindowSystemTest, AltWithALetterOpensTheMenuAtThatLetter) {
  std::vector<char> letters;
  system.SetKeyMenuHandler([&](WindowHandle, char letter) { letters.push_back(letter); });
  system.InjectKey(window, VK_MENU, true);
  system.InjectKey(window, 'S', true);
  system.InjectKey(window, 'S', true, true);
  system.InjectKey(window, 'S', false);
  system.InjectKey(window, '3', true);
  system.InjectKey(window, '3', false);
  system.InjectKey(window, VK_MENU, false);
  system.InjectKey(window, 'H', true);
  system.InjectKey(window, 'H', false);
  system.InjectKey(window, VK_CONTROL, true);
  system.InjectKey(window, VK_MENU, true);
  system.InjectKey(window, 'H', true);
  system.InjectKey(window, 'H', false);
  system.InjectKey(window, VK_MENU, false);
  system.InjectKey(window, VK_CONTROL, false);
  Pump();
  EXPECT_EQ(letters, (std::vector<char>{'s', '3'})) << "no repeat, no letter without Alt or with Ctrl";
}

TEST_F(WindowSystemTest, FocusChangesComeInTheWindowsOrder) {
  // The third argument marks a focus gained by a click, which shows as WA_CLICKACTIVE in the first
  // WM_ACTIVATE.
  system.InjectFocus(window, true, true);
  system.InjectFocus(window, false);
  const auto seen = Pump();
  std::vector<std::uint32_t> messages;
  for (const WindowMessage& m : seen) {
    messages.push_back(m.message);
  }
  EXPECT_EQ(messages, (std::vector<std::uint32_t>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                                                  WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  // Gaining takes entries 0 to 3 and losing 4 to 7, so 2 and 5 are the two WM_ACTIVATE messages
  // and 6 is the WM_ACTIVATEAPP of the loss, whose 0 means that the program is no longer active.
  EXPECT_EQ(seen[2].wParam, WA_CLICKACTIVE);
  EXPECT_EQ(seen[5].wParam, WA_INACTIVE);
  EXPECT_EQ(seen[6].wParam, 0u);
}

TEST_F(WindowSystemTest, CursorCounterAndCapture) {
  EXPECT_TRUE(system.IsCursorVisible());
  // The counter starts at 0 and the cursor shows while it is not negative. Two hides need two
  // shows: after one the counter is -1 and the cursor stays hidden.
  EXPECT_EQ(system.ShowCursor(false), -1);
  EXPECT_EQ(system.ShowCursor(false), -2);
  EXPECT_EQ(system.ShowCursor(true), -1);
  EXPECT_FALSE(system.IsCursorVisible());
  log.clear();
  system.SetCapture(window);
  EXPECT_EQ(system.GetCapture(), window);
  system.ReleaseCapture();
  EXPECT_EQ(system.GetCapture(), nullptr);
  // Taking the capture sends nothing; the one message comes from giving it up, and it arrives
  // without a pump.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, WM_CAPTURECHANGED);
}

TEST_F(WindowSystemTest, DestroySendsDestroyAndDropsQueuedMessages) {
  // Still in the queue when the window goes. Delivering it later would call the procedure for a
  // window that no longer exists.
  system.PostMessage(window, WM_USER, 0, 0);
  log.clear();
  system.DestroyWindow(window);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, WM_DESTROY);
  EXPECT_EQ(log[1].message, WM_NCDESTROY);
  EXPECT_TRUE(Pump().empty());
  // Sending to a destroyed window is harmless and gives 0.
  EXPECT_EQ(system.SendMessage(window, WM_USER, 0, 0), 0);
}

TEST_F(WindowSystemTest, EachCompositionMessageReadsItsOwnText) {
  system.InjectTextInput(window, "off");  // text input off: dropped
  system.SetTextInput(true);
  // Two texts arrive in one poll (the input method's long result comes in pieces), then a window that is destroyed
  // drops the message of a third.
  system.InjectTextInput(window, "ab");
  system.InjectTextInput(window, "cd");
  WindowHandle other = system.CreateWindow("TEST", "other", WS_CAPTION);
  system.InjectTextInput(other, "gone");
  system.InjectTextInput(window, "ef");
  system.DestroyWindow(other);
  std::vector<std::string> results;
  WindowMessage m;
  // Pump is no use here, because the text has to be read right after its message is taken out:
  // each message taken makes its own text the current one. If only the latest text were kept, the
  // first read would already give "ef".
  while (system.PeekMessage(m)) {
    if (m.message == WM_IME_COMPOSITION && (m.lParam & GCS_RESULTSTR) != 0) {
      results.push_back(system.GetCompositionResult());
    }
  }
  EXPECT_EQ(results, (std::vector<std::string>{"ab", "cd", "ef"}));
  EXPECT_EQ(system.GetCompositionResult(), "ef");  // kept until the next
  system.SetTextInput(false);
}

// A box holds the thread as a modal dialog does: what the player does to the window while it is up is gone when it
// closes, also the repeats and the release of a key pressed meanwhile and held past it. The release of a press the
// window took before the box still comes, so that nothing stays held; input queued before the box is kept.
TEST_F(WindowSystemTest, InputThatArrivesDuringABoxIsDropped) {
  using Button = HeadlessWindowSystem::MouseButton;
  ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  system.SetTextInput(true);
  // Shift and the left button go down and are pumped, so the window knows of both presses before
  // the box opens. Their releases are the ones that must get through.
  system.InjectKey(window, VK_SHIFT, true);
  system.InjectMouseButton(window, Button::Left, true, 5, 5);
  Pump();
  // Queued but not yet pumped when the box opens, so both messages have to be there afterwards.
  system.InjectKey(window, 'C', true);
  system.InjectKey(window, 'C', false);
  // Runs while the box is open, so everything injected in here arrives during the modal loop.
  boxes.WhileOpen([&](const BoxRequest&) {
    system.InjectMouseMove(window, 40, 30);
    for (const Button button : {Button::Right, Button::Middle}) {
      system.InjectMouseButton(window, button, true, 40, 30);
      system.InjectMouseButton(window, button, false, 40, 30);
    }
    system.InjectMouseWheel(window, 1);
    system.InjectMouseButton(window, Button::Left, false, 40, 30);
    system.InjectKey(window, VK_ESCAPE, true);
    system.InjectKey(window, VK_ESCAPE, false);
    // A lone Alt would otherwise open the window menu once the box is gone.
    system.InjectKey(window, VK_MENU, true);
    system.InjectKey(window, VK_MENU, false);
    system.InjectTextInput(window, "x");
    system.InjectKey(window, VK_SHIFT, false);
    // Stays held when the box closes. The repeat and the release injected after it belong to a
    // press the window never saw, so they are dropped as well.
    system.InjectKey(window, 'A', true);
    return false;
  });
  // The second button of a Yes/No box is No, and MB_DEFBUTTON2 makes it the default, hence IDNO.
  EXPECT_EQ(ShowMessageBox(BoxRequest{window, "text", "title", MB_YESNO | MB_DEFBUTTON2}), IDNO);
  EXPECT_FALSE(system.IsInModalLoop());
  system.InjectKey(window, 'A', true, true);
  system.InjectKey(window, 'A', false);
  // A new press after the box, which shows that dropping has ended.
  system.InjectKey(window, 'B', true);
  std::vector<std::pair<std::uint32_t, WPARAM>> seen;
  for (const WindowMessage& m : Pump()) {
    seen.emplace_back(m.message, m.wParam);
  }
  // The left button's release carries MK_SHIFT because Shift was let go only after it.
  const std::vector<std::pair<std::uint32_t, WPARAM>> expected = {
      {WM_KEYDOWN, 'C'}, {WM_KEYUP, 'C'}, {WM_LBUTTONUP, MK_SHIFT}, {WM_KEYUP, VK_SHIFT}, {WM_KEYDOWN, 'B'}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(system.IsKeyDown('A')) << "the key state follows the keyboard all the same";
  EXPECT_FALSE(system.IsKeyDown(VK_LBUTTON));
  system.SetTextInput(false);
}

TEST_F(WindowSystemTest, PresentationIsClippedAndFlushedAsFrames) {
  system.SetWindowPos(window, ZOrder::Keep, 0, 0, 3, 2, 0);
  Pump();
  // Earlier painting may have produced frames already, so the test counts from here.
  const int before = system.PresentedFrameCount(window);
  const std::uint32_t block[4] = {1, 2, 3, 4};
  // The window is 3 by 2, so of a 2 by 2 block at (2, 1) only the first pixel falls inside. The
  // rest must be cut off and not run on into other rows.
  system.PresentPixels(window, 2, 1, PixelBlock{block, 2, 2, 2});
  system.FlushPresentation();
  const PresentedFrame* frame = system.LastPresentedFrame(window);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width, 3);
  EXPECT_EQ(frame->At(2, 1), 1u);
  // The neighbour keeps the black of the earlier paint.
  EXPECT_EQ(frame->At(1, 1), 0xFF000000u);
  system.FlushPresentation();
  EXPECT_EQ(system.PresentedFrameCount(window), before + 1) << "nothing new, no new frame";
}

TEST_F(WindowSystemTest, DisplayModesAndFullScreen) {
  system.SetDesktop(1280, 1024);
  system.SetDisplayModes({{800, 600, 32, 60}, {800, 600, 16, 60}});
  EXPECT_TRUE(system.IsDisplayModeSupported(800, 600, 16));
  EXPECT_FALSE(system.IsDisplayModeSupported(800, 600, 24));
  // Neither 640 by 480 nor a depth of 24 is in the list, and a mode that is not listed cannot be
  // entered.
  EXPECT_FALSE(system.EnterFullScreen(window, 640, 480, 32));
  ASSERT_TRUE(system.EnterFullScreen(window, 800, 600, 32));
  // In full screen the screen takes the size of the mode; leaving brings back the desktop's.
  EXPECT_EQ(system.GetScreenSize(), (ScreenSize{800, 600}));
  ASSERT_TRUE(system.LeaveFullScreen(window));
  EXPECT_EQ(system.GetScreenSize(), (ScreenSize{1280, 1024}));
}

TEST(KeyTableTest, UsagesGiveWindowsKeys) {
  struct Case {
    int usage;
    bool numLock;
    int vk;
    int scan;
    bool extended;
  };
  // The extended flag tells apart keys that share a scan code: usage 88, the keypad's Enter, has
  // 0x1C like the main one, and the right Alt and Ctrl, 230 and 228, differ from the left ones in
  // the same way. Num Lock changes only the virtual key: usage 98 is VK_NUMPAD0 with it and
  // VK_INSERT without, at scan code 0x52 both times.
  const Case cases[] = {
      {4, true, 'A', 0x1E, false},
      {39, true, '0', 0x0B, false},
      {82, true, VK_UP, 0x48, true},
      {88, true, VK_RETURN, 0x1C, true},
      {98, true, VK_NUMPAD0, 0x52, false},
      {98, false, VK_INSERT, 0x52, false},
      {93, false, VK_CLEAR, 0x4C, false},
      {135, true, VK_OEM_102, 0x73, false},
      {137, true, VK_OEM_5, 0x7D, false},
      {138, true, VK_CONVERT, 0x79, false},
      {139, true, VK_NONCONVERT, 0x7B, false},
      {136, true, VK_OEM_COPY, 0x70, false},
      {230, true, VK_MENU, 0x38, true},
      {228, true, VK_CONTROL, 0x1D, true},
      {101, true, VK_APPS, 0x5D, true},
      {67, true, VK_F10, 0x44, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usage);
    const auto key = KeyFromHidUsage(c.usage, c.numLock);
    // The lookup gives an empty optional for an unknown usage, so this has to hold before the key
    // is read.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->virtualKey, c.vk);
    EXPECT_EQ(key->scanCode, c.scan);
    EXPECT_EQ(key->extended, c.extended);
  }
  // Usage 0 stands for no key, and 1000 lies beyond the keyboard's usages.
  EXPECT_FALSE(KeyFromHidUsage(0, true).has_value());
  EXPECT_FALSE(KeyFromHidUsage(1000, true).has_value());
  EXPECT_EQ(KeyFromVirtualKey(VK_ESCAPE).scanCode, 0x01);
}

}  // namespace
