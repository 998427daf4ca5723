#pragma once

class CToolDescription;

// Exit codes of the settings tool.
enum : int {
  kToolExitDone = 0,       // the dialog ended with OK (all written) or Cancel, or the game or a tool was running
  kToolExitCancelled = 1,  // the player cancelled the user-data choice; nothing was written
  kToolExitFailed = 2,     // the dialog could not be made, a file was not written, or an error ended the run
};

// The settings tool from start to end: the record made current, the game's single-instance lock taken (the game
// program "moonquill" beside the tool), the user-data folder chosen and created, the file-path list and the voice
// groups read from the packs beside the program, the three configuration files read, the dialog run, and on OK
// "Config.ini", "VPConfig.ini" and "VPKeyMap.dat" written in this order.
int RunToolProgram(const CToolDescription& description);
