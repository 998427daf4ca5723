#include <gtest/gtest.h>

#include "07-app/KeyListener.h"
#include "07-app/ProgramMessages.h"
#include "AppTestSupport.h"

namespace {

using namespace platform;

class KeyListenerTest : public HeadlessWindowTest {
 protected:
  void SetUp() override {
    HeadlessWindowTest::SetUp();
    window.GetListenerChain().Remove(&recorder);
    window.GetListenerChain().Add(0, &keys);
    window.GetListenerChain().Add(0, &recorder);
  }
  void TearDown() override { window.GetListenerChain().Remove(&keys); }

  // The program's key messages the recorder saw, as (message, key) pairs.
  std::vector<std::pair<std::uint32_t, int>> ProgramKeys() const {
    std::vector<std::pair<std::uint32_t, int>> out;
    for (const auto& m : recorder.messages) {
      if (m.message >= kMsgKeyPressed && m.message <= kMsgKeyReleased) {
        out.emplace_back(m.message, static_cast<int>(m.wParam));
      }
    }
    return out;
  }

  CKeyListener keys;
};

using Keys = std::vector<std::pair<std::uint32_t, int>>;

TEST_F(KeyListenerTest, HoldingAKeyPressesRepeatsAndReleasesIt) {
  system.InjectKey(Hwnd(), VK_RETURN, true);
  system.InjectKey(Hwnd(), VK_RETURN, true, true);
  system.InjectKey(Hwnd(), VK_RETURN, true, true);
  system.InjectKey(Hwnd(), VK_RETURN, false);
  Pump();
  EXPECT_EQ(ProgramKeys(), (Keys{{kMsgKeyPressed, VK_RETURN},
                                 {kMsgKeyRepeated, VK_RETURN},
                                 {kMsgKeyRepeated, VK_RETURN},
                                 {kMsgKeyReleased, VK_RETURN}}));
  EXPECT_TRUE(recorder.Of(WM_KEYDOWN).empty()) << "the key listener consumes the system's key messages";
}

TEST_F(KeyListenerTest, OnlyOneKeyIsTracked) {
  system.InjectKey(Hwnd(), 'Z', true);
  system.InjectKey(Hwnd(), 'X', true);
  system.InjectKey(Hwnd(), 'Z', false);
  system.InjectKey(Hwnd(), 'X', false);
  Pump();
  EXPECT_EQ(ProgramKeys(), (Keys{{kMsgKeyPressed, 'Z'}, {kMsgKeyRepeated, 'X'}, {kMsgKeyReleased, 'Z'}}));
  EXPECT_FALSE(keys.IsKeyDown());
}

TEST_F(KeyListenerTest, LosingTheFocusReleasesTheHeldKey) {
  system.InjectKey(Hwnd(), VK_SPACE, true);
  system.InjectFocus(Hwnd(), false);
  Pump();
  EXPECT_EQ(ProgramKeys(), (Keys{{kMsgKeyPressed, VK_SPACE}, {kMsgKeyReleased, VK_SPACE}}));
  recorder.messages.clear();
  system.SendMessage(Hwnd(), WM_ACTIVATEAPP, 0, 0);
  EXPECT_TRUE(ProgramKeys().empty()) << "nothing held, nothing released";
}

TEST_F(KeyListenerTest, F10IsAGameKeyAndOtherSystemKeysPassOn) {
  recorder.results[kMsgKeyPressed] = 1;
  EXPECT_EQ(system.SendMessage(Hwnd(), WM_SYSKEYDOWN, VK_F10, 0), 1);
  recorder.results.clear();
  EXPECT_EQ(system.SendMessage(Hwnd(), WM_SYSKEYDOWN, VK_F10, 0), 0) << "the repeat went unanswered";
  EXPECT_EQ(system.SendMessage(Hwnd(), WM_SYSKEYUP, VK_F10, 0), 0);
  EXPECT_EQ(system.SendMessage(Hwnd(), WM_SYSKEYDOWN, 'X', 0), 0);
  EXPECT_EQ(ProgramKeys(), (Keys{{kMsgKeyPressed, VK_F10}, {kMsgKeyRepeated, VK_F10}, {kMsgKeyReleased, VK_F10}}));
}

}  // namespace
