/*
 * Checks the window menu as its resource gives it, then the grey and check marks that
 * ApplyMainMenuStates derives from a set of facts. Each test starts by registering the resource
 * under one menu id, and the items are then read back from the registered menu by their command
 * ids.
 */
#include <gtest/gtest.h>

#include "07-app/game/MainMenu.h"
#include "07-app/game/ScreenModes.h"
#include "support/SjisLiteral.h"

namespace {

using platform::FindMenuItem;

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::RegisterMenu(kMenu, MainMenuResource()); }

  // The id must be one the menu holds: FindMenuItem gives null for others, as for 12345 below, and
  // the result is used unchecked.
  bool Grey(std::uint16_t id) const { return FindMenuItem(kMenu, id)->grayed; }
  bool Checked(std::uint16_t id) const { return FindMenuItem(kMenu, id)->checked; }

  static constexpr std::uint16_t kMenu = 999;
};

TEST_F(MainMenuTest, TheResourceHasItsCaptionsAndGreyItems) {
  const std::vector<platform::MenuItem>& bar = *platform::FindMenu(kMenu);
  ASSERT_EQ(bar.size(), 3u);
  EXPECT_EQ(bar[1].caption, Sjis("設定(&C)"));
  EXPECT_EQ(bar[1].items[0].caption, Sjis("スクリーンモード(&S)"));
  EXPECT_EQ(FindMenuItem(kMenu, kCmdVolumeControl)->caption, Sjis("Widowsのボリュームコントロールを開く(&V)..."));
  EXPECT_FALSE(Grey(kCmdFullScreen32));
  EXPECT_TRUE(Grey(kCmdFullScreen24));
  EXPECT_TRUE(Grey(kCmdFullScreen16));
  EXPECT_TRUE(Grey(kCmdVirtualFullScreen));
  EXPECT_TRUE(Grey(kCmdWindow));
  EXPECT_EQ(FindMenuItem(kMenu, 12345), nullptr);
}

TEST_F(MainMenuTest, StatesFollowTheDisplayTheScreenModeTheSizeAndTheFiles) {
  CMainMenuFacts facts;
  facts.full16 = true;
  facts.screenMode = kScreenModeVirtual;
  facts.clientWidth = 1024;
  facts.clientHeight = 768;
  facts.infoExists = true;
  ApplyMainMenuStates(kMenu, facts);
  EXPECT_FALSE(Grey(kCmdWindow));
  EXPECT_FALSE(Grey(kCmdVirtualFullScreen));
  EXPECT_FALSE(Grey(kCmdFullScreen16));
  EXPECT_TRUE(Grey(kCmdFullScreen24));
  EXPECT_TRUE(Grey(kCmdFullScreen32));
  for (std::uint16_t id : {kCmdWindow, kCmdFullScreen16, kCmdFullScreen24, kCmdFullScreen32}) {
    EXPECT_FALSE(Checked(id)) << id;
  }
  EXPECT_TRUE(Checked(kCmdVirtualFullScreen));
  EXPECT_FALSE(Grey(kCmdStandardSize));
  EXPECT_TRUE(Grey(kCmdReadMe));
  EXPECT_FALSE(Grey(kCmdDiagnosis));

  // Applied over the first states, so the check mark has to leave the virtual full screen as well
  // as reach the 16-bit item. The mode and the size change together here.
  facts.screenMode = kScreenModeFull16;
  facts.clientWidth = 800;
  facts.clientHeight = 600;
  ApplyMainMenuStates(kMenu, facts);
  EXPECT_TRUE(Checked(kCmdFullScreen16));
  EXPECT_FALSE(Checked(kCmdVirtualFullScreen));
  EXPECT_TRUE(Grey(kCmdStandardSize));
}

}  // namespace
