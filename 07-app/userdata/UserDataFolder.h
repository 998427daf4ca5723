#pragma once

#include <string>

#include "02-base/startup/CGlobalInit.h"

// Where the user data lives. The program looks for it in several places (the kinds below) and keeps two tables
// from kind to folder: table 1 the system-data folders ("Config.ini", the diagnosis report), table 2 the game-data
// folders (key map, game settings, saves). This game puts both kinds of data in the same folder. Folders are engine
// paths ending in "\".
enum UserDataKind : int {
  kUserDataNone = 0,           // no folder: data files are taken relative to the base folder
  kUserDataProgramFolder = 1,  // "UserData" in the program's folder
  kUserDataBaseFolder = 2,     // "UserData" in the base folder of relative paths
  kUserDataProgramFiles = 3,   // under Program Files (the program folder's parent here)
  kUserDataAppData = 4,        // under Application Data ($XDG_DATA_HOME)
  kUserDataMyDocuments = 5,    // under My Documents (the XDG documents folder)
  kUserDataSavedGames = 6,     // under Saved Games ($XDG_DATA_HOME/games)
  kUserDataRegistry = 7,       // the folder named by the settings-store value "UserData"
};

enum UserDataTable : int {
  kSystemDataTable = 1,
  kGameDataTable = 2,
};

// Resolves the folder for the kind and stores it in the table, replacing an earlier entry. A kind whose base
// folder cannot be named gets no entry.
void SetUserDataFolder(int table, int kind, const std::string& folder);
// The base folder of the kind joined with the folder (kind 7: the folder itself), ending in "\"; empty when the
// base cannot be named.
std::string ResolveUserDataFolder(int kind, const std::string& folder);
// The stored folder, empty when the kind has none.
std::string GetUserDataFolder(int table, int kind);
void ClearDataFolderTable(int table);
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kDataFolderTablesGlobal;

// The kind chosen at start-up (0 until then) and its folders.
int GetUserDataKind();
void SetUserDataKind(int kind);
std::string GetSystemDataFolder();
std::string GetGameDataFolder();

// Reads the value "UserData" of the key (under the current user) from the settings store and stores it as kind 7
// of the table: 0 found, 1 not. A value written as a Linux path ("/home/...") is taken in its engine form.
int ReadUserDataRegistry(const std::string& keyPath, int table);

// The shell folders by their Windows ids (0x26 Program Files, 0x1A Application Data, 0x05 My Documents) and the
// Saved Games folder, in engine form without a trailing "\": 0 with the path, non-zero when there is none.
enum : int {
  CSIDL_PERSONAL = 0x05,
  CSIDL_APPDATA = 0x1A,
  CSIDL_PROGRAM_FILES = 0x26,
};
int GetSpecialFolder(int shellFolderId, std::string& path);
int GetSavedGamesFolder(std::string& path);

// Registers a program's candidate folders in a table: kinds 1 and 2 with "UserData", kinds 5, 4, 6 and 3 with the
// product folder, then kind 7 from the value "UserData" of the key in the settings store.
void RegisterUserDataFolders(int table, const std::string& productFolder, const std::string& keyPath);
// The game's: the product folder "Thornbeacon cobalt/ヴェスプリン 体験版/UserData", the key
// "Software\Thornbeacon cobalt\Vesprin Rezoz".
void RegisterUserDataFolders(int table);
