/*
 * Checks process-wide tables before and after two rounds of the calls that fill them. The tables
 * outlive a test, so each test's checks for emptiness hold only on its first run in a process.
 */
#include <gtest/gtest.h>

#include "15-game/adventure/compiler/AdvCommandMaps.h"
#include "15-game/adventure/runtime/AdventureFunctions.h"
#include "15-game/screens/GameFunctionTable.h"

namespace {

// The tables among the globals start empty and are filled once, by their first use; a second fill adds nothing.
// Nothing else in this test program fills them.

TEST(GlobalTablesTest, AdventureCommandMapsAreEmptyUntilBuiltAndBuiltOnce) {
  EXPECT_TRUE(MainCommandMap().GetHandlers().empty());
  EXPECT_TRUE(ActionCommandMap().GetHandlers().empty());
  EXPECT_TRUE(InstantCommandMap().GetHandlers().empty());
  EXPECT_TRUE(DirectiveMap().empty());
  // The second pass expects the same sizes, so handlers appended again would show, for example as
  // 96 main commands instead of 48.
  for (int i = 0; i < 2; ++i) {
    BuildCommandMaps();
    EXPECT_EQ(MainCommandMap().GetHandlers().size(), 48u);
    EXPECT_EQ(ActionCommandMap().GetHandlers().size(), 30u);
    EXPECT_EQ(InstantCommandMap().GetHandlers().size(), 21u);
    EXPECT_EQ(DirectiveMap().size(), 20u);
  }
}

TEST(GlobalTablesTest, FunctionTablesAreEmptyUntilRegisteredAndRegisteredOnce) {
  const char* const adventure[] = {"IsSkip",       "IsAuto",       "IsLoadSkip",      "IsExistText",    "ClearText",
                                   "GetTextTailX", "GetTextTailY", "GetMessageTailX", "GetMessageTailY"};
  EXPECT_TRUE(GetGameFunctionTable().empty());
  for (const char* name : adventure) {
    EXPECT_EQ(FindAdventureFunction(name), nullptr) << name;
  }
  for (int i = 0; i < 2; ++i) {
    RegisterGameFunctions();
    RegisterAdventureFunctions();
    // Read after both registrations, so a game function added or dropped changes this count; the
    // adventure functions are checked by name only, and a tenth would pass unnoticed.
    EXPECT_EQ(GetGameFunctionTable().size(), 67u);
    for (const char* name : adventure) {
      EXPECT_NE(FindAdventureFunction(name), nullptr) << name;
    }
  }
}

}  // namespace
