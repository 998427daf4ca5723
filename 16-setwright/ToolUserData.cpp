/*
 * Gives both folder tables the same product folder and settings key, then has the location chosen.
 */
#include "16-setwright/ToolUserData.h"

#include <string>

#include "01-platform/CodePage.h"
#include "07-app/userdata/UserDataChoice.h"
#include "07-app/userdata/UserDataFolder.h"

int SetupToolUserData() {
  const std::string productFolder = platform::Utf8ToCp932("Thornbeacon cobalt/ヴェスプリン/UserData");
  // Both tables are filled before the choice below; names are passed in code page 932.
  for (const int table : {kSystemDataTable, kGameDataTable}) {
    RegisterUserDataFolders(table, productFolder, "Software\\Thornbeacon cobalt\\Vesprin");
  }
  return ChooseUserDataLocation("VPConfig.ini", platform::Utf8ToCp932("ヴェスプリン 体験版"));
}
