/*
 * Registers the same product folder and key path for the system and game data tables, then returns
 * the result of choosing the user data location.
 */
#include "tools/setwright/ToolUserData.h"

#include <string>

#include "app/userdata/UserDataChoice.h"
#include "app/userdata/UserDataFolder.h"
#include "platform/CodePage.h"

int SetupToolUserData() {
  const std::string productFolder = platform::Utf8ToCp932("Thornbeacon cobalt/ヴェスプリン/UserData");
  for (const int table : {kSystemDataTable, kGameDataTable}) {
    RegisterUserDataFolders(table, productFolder, "Software\\Thornbeacon cobalt\\Vesprin");
  }
  return ChooseUserDataLocation("VPConfig.ini", platform::Utf8ToCp932("ヴェスプリン 体験版"));
}
