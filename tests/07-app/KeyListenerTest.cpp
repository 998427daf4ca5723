/*
 * Checks how CKeyListener turns the system's key messages into the program's pressed, repeated and
 * released messages. Keys are injected or sent to the window, pass through the listener chain, and
 * come out as program messages that the recorder behind the key listener collects. The listener
 * remembers which keys are held, and the tests check that this memory pairs presses with releases
 * across chords, Alt and a lost focus.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "07-app/KeyListener.h"
#include "07-app/ProgramMessages.h"
#include "AppTestSupport.h"

namespace {

using namespace platform;

class KeyListenerTest : public HeadlessWindowTest {
 protected:
  // The base class has already added the recorder. Listeners of equal priority are called in the
  // order they were added, so the recorder is taken out and put back behind the key listener; in
  // front of it, it would see the raw system messages.
  void SetUp() override {
    HeadlessWindowTest::SetUp();
    window.GetListenerChain().Remove(&recorder);
    window.GetListenerChain().Add(0, &keys);
    window.GetListenerChain().Add(0, &recorder);
  }
  // The key listener belongs to this class and is destroyed before the window in the base class,
  // which still dispatches WM_DESTROY to its chain.
  void TearDown() override { window.GetListenerChain().Remove(&keys); }

  // The program's key messages the recorder saw, as (message, key) pairs.
  std::vector<std::pair<std::uint32_t, int>> ProgramKeys() const {
    std::vector<std::pair<std::uint32_t, int>> out;
    for (const auto& m : recorder.messages) {
      // Relies on the number of kMsgKeyRepeated lying between the other two.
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

// What the player's hands do, one step at a time.
enum KeyMove { kDown, kRepeat, kUp, kFocusLost };
// For kFocusLost the key stays 0 and is not used.
struct KeyStep {
  KeyMove move;
  int key = 0;
};

struct ChordCase {
  const char* name;
  std::vector<KeyStep> steps;
  Keys expected;
};

// Every key is a key of its own: each press the program is told of is followed by exactly one release of that same
// key, whatever else went down or up meanwhile, and a key the program never saw go down is never released.
TEST_F(KeyListenerTest, EveryPressIsPairedWithTheReleaseOfItsOwnKey) {
  // Alt itself produces no program messages, but a key released under it is still reported. When
  // the focus goes, held keys are released in the order they went down, Space before Tab, and the
  // real releases that follow find nothing held.
  const ChordCase cases[] = {
      {"a key tapped while another is held (Space held, Tab tapped)",
       {{kDown, VK_SPACE}, {kDown, VK_TAB}, {kUp, VK_TAB}, {kUp, VK_SPACE}},
       {{kMsgKeyPressed, VK_SPACE}, {kMsgKeyPressed, VK_TAB}, {kMsgKeyReleased, VK_TAB}, {kMsgKeyReleased, VK_SPACE}}},
      {"two keys let go in the order they went down",
       {{kDown, 'Z'}, {kDown, 'X'}, {kUp, 'Z'}, {kUp, 'X'}},
       {{kMsgKeyPressed, 'Z'}, {kMsgKeyPressed, 'X'}, {kMsgKeyReleased, 'Z'}, {kMsgKeyReleased, 'X'}}},
      {"the key that went down last repeats as itself",
       {{kDown, VK_CONTROL}, {kDown, VK_RETURN}, {kRepeat, VK_RETURN}, {kUp, VK_RETURN}, {kUp, VK_CONTROL}},
       {{kMsgKeyPressed, VK_CONTROL},
        {kMsgKeyPressed, VK_RETURN},
        {kMsgKeyRepeated, VK_RETURN},
        {kMsgKeyReleased, VK_RETURN},
        {kMsgKeyReleased, VK_CONTROL}}},
      {"a key the program never saw go down goes up",
       {{kDown, 'Z'}, {kUp, 'X'}, {kUp, 'Z'}},
       {{kMsgKeyPressed, 'Z'}, {kMsgKeyReleased, 'Z'}}},
      {"Alt pressed and let go while a key is held",
       {{kDown, VK_SPACE}, {kDown, VK_MENU}, {kUp, VK_MENU}, {kUp, VK_SPACE}},
       {{kMsgKeyPressed, VK_SPACE}, {kMsgKeyReleased, VK_SPACE}}},
      {"a held key goes up as a system key under Alt",
       {{kDown, VK_SPACE}, {kDown, VK_MENU}, {kUp, VK_SPACE}, {kUp, VK_MENU}},
       {{kMsgKeyPressed, VK_SPACE}, {kMsgKeyReleased, VK_SPACE}}},
      {"the focus lost with two keys held releases both, and their late releases nothing",
       {{kDown, VK_SPACE}, {kDown, VK_TAB}, {kFocusLost}, {kUp, VK_TAB}, {kUp, VK_SPACE}},
       {{kMsgKeyPressed, VK_SPACE}, {kMsgKeyPressed, VK_TAB}, {kMsgKeyReleased, VK_SPACE}, {kMsgKeyReleased, VK_TAB}}},
  };
  for (const ChordCase& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.messages.clear();
    for (const KeyStep& step : c.steps) {
      if (step.move == kFocusLost) {
        system.InjectFocus(Hwnd(), false);
      } else {
        // A repeat is also a key going down; just the last argument tells it from a first press.
        system.InjectKey(Hwnd(), step.key, step.move != kUp, step.move == kRepeat);
      }
      Pump();
    }
    EXPECT_EQ(ProgramKeys(), c.expected);
    // A key left in the held list would turn its next press in a later case into a repeat.
    EXPECT_TRUE(keys.GetHeldKeys().empty());
    // Gives the focus back for the next case, since a kFocusLost step takes it away. Whatever this
    // records is cleared at the top of the loop.
    system.InjectFocus(Hwnd(), true);
    Pump();
  }
}

TEST_F(KeyListenerTest, LosingTheFocusReleasesTheHeldKey) {
  system.InjectKey(Hwnd(), VK_SPACE, true);
  system.InjectFocus(Hwnd(), false);
  Pump();
  EXPECT_EQ(ProgramKeys(), (Keys{{kMsgKeyPressed, VK_SPACE}, {kMsgKeyReleased, VK_SPACE}}));
  recorder.messages.clear();
  // A second notice of deactivation: the key was already released by the first, so it must not be
  // released twice.
  system.SendMessage(Hwnd(), WM_ACTIVATEAPP, 0, 0);
  EXPECT_TRUE(ProgramKeys().empty()) << "nothing held, nothing released";
}

TEST_F(KeyListenerTest, F10IsAGameKeyAndOtherSystemKeysPassOn) {
  recorder.results[kMsgKeyPressed] = 1;
  // The recorder's answer to the program message travels back through the key listener and becomes
  // the result of the system message.
  EXPECT_EQ(system.SendMessage(Hwnd(), WM_SYSKEYDOWN, VK_F10, 0), 1);
  recorder.results.clear();
  // Both messages carry an lParam of 0, so the second counts as a repeat because F10 is still
  // held, not because of a flag in the message.
  EXPECT_EQ(system.SendMessage(Hwnd(), WM_SYSKEYDOWN, VK_F10, 0), 0) << "the repeat went unanswered";
  EXPECT_EQ(system.SendMessage(Hwnd(), WM_SYSKEYUP, VK_F10, 0), 0);
  // An Alt combination other than F10 yields no program message, so the list below holds F10
  // alone.
  EXPECT_EQ(system.SendMessage(Hwnd(), WM_SYSKEYDOWN, 'X', 0), 0);
  EXPECT_EQ(ProgramKeys(), (Keys{{kMsgKeyPressed, VK_F10}, {kMsgKeyRepeated, VK_F10}, {kMsgKeyReleased, VK_F10}}));
}

}  // namespace
