#include <gtest/gtest.h>

#include "09-scene/control/CControlGroupStack.h"
#include "09-scene/control/FakeControl.h"

namespace {

using controltest::FakeControl;
using Log = std::vector<std::string>;

class ControlGroupStackTest : public testing::Test {
 protected:
  // The names of the current groups, "-" for none.
  std::string Current() const {
    if (!stack_.GetCurrentSet()) {
      return "-";
    }
    std::string names;
    for (const CControlGroup* group : *stack_.GetCurrentSet()) {
      names += (names.empty() ? "" : ",") + group->name;
    }
    return names;
  }
  Log TakeLog() { return std::exchange(log_, {}); }

  Log log_;
  CControlGroupStack stack_;
};

TEST_F(ControlGroupStackTest, MembersFollowTheCurrentGroups) {
  FakeControl menu(log_, "menu");
  FakeControl screen(log_, "screen");
  FakeControl both(log_, "both");
  FakeControl always(log_, "always");
  stack_.SetControlGroup("Screen");
  stack_.AddMember("Menu", &menu);
  stack_.AddMember("Screen", &screen);
  stack_.AddMember(" Menu , Screen ", &both);
  stack_.AddDefaultMember(&always);
  EXPECT_EQ(TakeLog(), (Log{"menu:deactivate", "screen:activate", "both:activate"}));

  stack_.SetControlGroup("Menu");
  EXPECT_EQ(Current(), "Menu");
  EXPECT_EQ(TakeLog(), (Log{"screen:deactivate", "both:deactivate", "menu:activate", "both:activate"}));
  // The same set again changes nothing; two current groups tell a member of both twice.
  stack_.SetControlGroup("Menu");
  EXPECT_EQ(TakeLog(), Log{});
  stack_.SetControlGroup("Menu,Screen");
  EXPECT_EQ(TakeLog(), (Log{"menu:deactivate", "both:deactivate", "menu:activate", "both:activate", "screen:activate",
                            "both:activate"}));
  // An empty list leaves no group current.
  stack_.SetControlGroup("");
  EXPECT_EQ(Current(), "-");
  EXPECT_EQ(TakeLog(), (Log{"menu:deactivate", "both:deactivate", "screen:deactivate", "both:deactivate"}));
}

TEST_F(ControlGroupStackTest, PushThenPopRestoresThePreviousSet) {
  FakeControl menu(log_, "menu");
  FakeControl screen(log_, "screen");
  stack_.AddMember("Menu", &menu);
  stack_.AddMember("Screen", &screen);
  TakeLog();
  // Popping with nothing saved changes nothing.
  stack_.PopControlGroup();
  EXPECT_EQ(Current(), "-");

  // From no current group, and back to none.
  stack_.PushControlGroup("Screen");
  stack_.PushControlGroup("Menu");
  EXPECT_EQ(stack_.GetSavedCount(), 2u);
  EXPECT_EQ(TakeLog(), (Log{"screen:activate", "screen:deactivate", "menu:activate"}));
  stack_.PopControlGroup();
  EXPECT_EQ(Current(), "Screen");
  stack_.PopControlGroup();
  EXPECT_EQ(Current(), "-");
  EXPECT_EQ(TakeLog(), (Log{"menu:deactivate", "screen:activate", "screen:deactivate"}));
  stack_.PopControlGroup();
  EXPECT_EQ(Current(), "-");

  // Pushing the set that is current saves it without switching; the pop finds the same set and says nothing.
  stack_.SetControlGroup("Menu");
  TakeLog();
  stack_.PushControlGroup("Menu");
  stack_.PopControlGroup();
  EXPECT_EQ(Current(), "Menu");
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(ControlGroupStackTest, RemovingDeactivatesAndClearForgetsEverything) {
  FakeControl menu(log_, "menu");
  FakeControl always(log_, "always");
  stack_.SetControlGroup("Menu");
  stack_.AddMember("Menu", &menu);
  stack_.AddDefaultMember(&always);
  stack_.RemoveMember("Menu,Unknown", &menu);
  stack_.RemoveDefaultMember(&always);
  EXPECT_TRUE(stack_.FindGroup("Menu")->members.empty());
  EXPECT_TRUE(stack_.GetDefaultGroup().members.empty());
  // A removed member is not told of later switches.
  stack_.SetControlGroup("");
  stack_.SetControlGroup("Menu");
  EXPECT_EQ(TakeLog(), (Log{"menu:activate", "menu:deactivate"}));

  stack_.PushControlGroup("Other");
  stack_.Clear();
  EXPECT_EQ(Current(), "-");
  EXPECT_EQ(stack_.GetSavedCount(), 0u);
  EXPECT_EQ(stack_.FindGroup("Menu"), nullptr);
}

}  // namespace
