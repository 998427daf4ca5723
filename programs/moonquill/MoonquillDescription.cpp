/*
 * Fills the fields inherited from CGameDescription with this game's fixed texts and ids, and makes
 * the title screen as the first scene.
 */
#include "programs/moonquill/MoonquillDescription.h"

#include "01-platform/CodePage.h"
#include "07-app/game/MainMenu.h"
#include "15-game/screens/CTitleScreen.h"

CMoonquillDescription::CMoonquillDescription() {
  using platform::Utf8ToCp932;
  // Plain ASCII texts are assigned directly because their bytes are the same in CP932; the
  // Japanese ones need the conversion.
  version = "1.0";
  buildTag = "KZD01T-1.0";
  windowTitle = Utf8ToCp932("ヴェスプリン 体験版");
  titleWithVersion = Utf8ToCp932("ヴェスプリン 体験版 version 1.0");
  productTitle = Utf8ToCp932("ヴェスプリン 体験版");
  engineBanner = "HXM System version 6.084";
  credits = Utf8ToCp932("ディレクター : Thornbeacon cobalt\nプログラマー : Moonquill project");
  rightsNotice = "Copyright (C) Thornbeacon cobalt. All rights reserved.";
  windowClassName = "KZD_VESPRIN_REZOZ";
  // Must stay the id under which RegisterProgramResources registers the main menu.
  menuId = kMainMenuId;
}

std::unique_ptr<IGameScene> CMoonquillDescription::CreateFirstScreen() {
  // The opening with the logo, as every caller of the title asks.
  return std::make_unique<CTitleScreen>(true);
}
