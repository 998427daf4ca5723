// The game's runtime loads and clears the text definition tables and the font caches.
#include <gtest/gtest.h>

#include <string>

#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "06-text/balloon/BalloonPaddingTable.h"
#include "06-text/balloon/BalloonShapes.h"
#include "06-text/fonts/FontList.h"
#include "06-text/style/TextStyleTable.h"
#include "07-app/game/GameRuntimeBase.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// Packs three one-line definition texts into a System.dat in a temporary folder, has a runtime
// load each by path, and checks the results through the global lookups, not the runtime. It then
// clears each table and checks that nothing loaded remains.
TEST(GameRuntimeBaseTest, TextDefinitionsLoadFromTheirPackAndClear) {
  TempFolder temp;
  SetBaseDirectory(temp.Engine());
  // The pack table is shared by the whole process, so packs left by an earlier test must not
  // answer the lookups below.
  GetPackTable().Clear();
  const auto plain = [](const std::string& name, const std::string& text) {
    return TestPackEntry{name, {text.begin(), text.end()}, true};
  };
  // The entries carry no folder: in a path such as System\Font.def, System names the pack and
  // Font.def the entry.
  temp.Write("System.dat", AsText(BuildTestPack("System.dat", {plain("BalloonPadding.def", "\"Star\", 1, 2, 3, 4"),
                                                               plain("Font.def", "\"Body\", \"System\", \"G\""),
                                                               plain("TextStyle.def", "style Big { size = 40 }")})));
  CGameRuntimeBase runtime;
  runtime.LoadTextDefinition(TextDefinition::kBalloonPadding, CPath("System\\BalloonPadding.def"));
  runtime.LoadTextDefinition(TextDefinition::kFontList, CPath("System\\Font.def"));
  runtime.LoadTextDefinition(TextDefinition::kTextStyles, CPath("System\\TextStyle.def"));
  EXPECT_NE(GetBalloonPaddings().Find(BalloonShapeFromName("Star")), nullptr);
  EXPECT_TRUE(GetFontList().IsLoaded());
  EXPECT_FALSE(IsKnownFont("Other"));
  // ASSERT stops the test on null, because the next line dereferences the result.
  ASSERT_NE(FindTextStyle(nullptr, "Big"), nullptr);
  EXPECT_EQ(FindTextStyle(nullptr, "Big")->size, 40);

  runtime.ClearFontCaches();
  runtime.ClearTextDefinition(TextDefinition::kBalloonPadding);
  runtime.ClearTextDefinition(TextDefinition::kFontList);
  runtime.ClearTextDefinition(TextDefinition::kTextStyles);
  EXPECT_TRUE(GetBalloonPaddings().GetPaddings().empty());
  EXPECT_FALSE(GetFontList().IsLoaded());
  EXPECT_EQ(FindTextStyle(nullptr, "Big"), nullptr);
  // Global state again: later tests must not inherit this pack or base folder.
  GetPackTable().Clear();
  ResetProgramFolderForTest();
}

}  // namespace
