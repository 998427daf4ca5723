#pragma once

// The tool's user-data set-up: both folder tables get the tool's candidates (kinds 1 and 2 "UserData", kinds 5, 4, 6
// and 3 "Thornbeacon cobalt/ヴェスプリン/UserData", kind 7 the value "UserData" of the settings-store key
// "Software\Thornbeacon cobalt\Vesprin", read only), then the location is chosen among those holding
// "VPConfig.ini" (dialog 248 titled "ヴェスプリン 体験版" when there are several). 0 chosen, 1 the player cancelled.
// The game registers other names, yet both find each other's files in the "UserData" folder next to the programs.
int SetupToolUserData();
