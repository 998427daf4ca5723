/*
 * Maps each kind of user-data location to a resolved folder, in one table for system data and one
 * for game data, and looks up the folders of the chosen kind. Registration finds the base folder
 * of a kind, joins the given folder to it and stores the result with a trailing "\". A kind
 * without an entry reads as an empty string, which stands for no folder. The tables live in a
 * global slot, so they may be used only between its construction and its destruction by the
 * start-up row.
 */
#include "07-app/userdata/UserDataFolder.h"

#include <array>
#include <map>
#include <optional>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/SettingsStore.h"
#include "01-platform/SpecialFolders.h"
#include "02-base/path/PathText.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/text/SjisString.h"

namespace {

constinit CGlobalSlot<std::array<std::map<int, std::string>, 2>> gTables;
// One choice serves both tables, so system data and game data are looked up under the same kind.
int gChosenKind = kUserDataNone;

// Table numbers 1 and 2 become array indexes 0 and 1. Another number gives null, which the setters
// ignore and the getter answers with an empty string.
std::map<int, std::string>* Table(int table) {
  if (table == kSystemDataTable || table == kGameDataTable) {
    return &gTables.Get()[static_cast<std::size_t>(table - 1)];
  }
  return nullptr;
}

// The engine form of a host folder of the platform, without a trailing "\".
int ToEngineFolder(const std::optional<std::string>& hostFolder, std::string& path) {
  if (!hostFolder) {
    return 1;
  }
  std::optional<std::string> engine = platform::ToEnginePath(*hostFolder);
  if (!engine || engine->empty()) {
    return 1;
  }
  // The length limit keeps the "\" of a drive root: "C:\Data\" becomes "C:\Data", but "C:\" stays,
  // since "C:" alone would mean the current folder of that drive.
  while (engine->size() > 3 && GetLastChar(*engine) == "\\") {
    engine->pop_back();
  }
  path = std::move(*engine);
  return 0;
}

}  // namespace

std::string ResolveUserDataFolder(int kind, const std::string& folder) {
  std::string result;
  if (kind == kUserDataRegistry) {
    result = folder;
  } else {
    std::string base;
    bool named = true;
    switch (kind) {
      case kUserDataProgramFolder:
        base = GetProgramDirectory();
        break;
      case kUserDataBaseFolder:
        base = GetBaseDirectory();
        break;
      case kUserDataProgramFiles:
        named = GetSpecialFolder(CSIDL_PROGRAM_FILES, base) == 0;
        break;
      case kUserDataAppData:
        named = GetSpecialFolder(CSIDL_APPDATA, base) == 0;
        break;
      case kUserDataMyDocuments:
        named = GetSpecialFolder(CSIDL_PERSONAL, base) == 0;
        break;
      case kUserDataSavedGames:
        named = GetSavedGamesFolder(base) == 0;
        break;
      default:
        break;
    }
    // Joining without a base would turn the folder into a relative path, so an empty result
    // reports the failure instead.
    if (!named) {
      return {};
    }
    result = CombinePath(base, folder);
  }
  // Callers append file names directly and rely on the "\". An empty result stays empty, because
  // "\" alone would name a root folder.
  if (!result.empty() && GetLastChar(result) != "\\") {
    result += '\\';
  }
  return result;
}

void SetUserDataFolder(int table, int kind, const std::string& folder) {
  std::map<int, std::string>* entries = Table(table);
  if (entries == nullptr) {
    return;
  }
  std::string resolved = ResolveUserDataFolder(kind, folder);
  // Erasing keeps a folder from an earlier registration from outliving a failed one.
  if (resolved.empty()) {
    entries->erase(kind);
  } else {
    (*entries)[kind] = std::move(resolved);
  }
}

std::string GetUserDataFolder(int table, int kind) {
  const std::map<int, std::string>* entries = Table(table);
  if (entries == nullptr) {
    return {};
  }
  const auto found = entries->find(kind);
  return found != entries->end() ? found->second : std::string();
}

void ClearDataFolderTable(int table) {
  if (std::map<int, std::string>* entries = Table(table)) {
    entries->clear();
  }
}

// Both tables start empty and are emptied at exit.
constinit const CGlobalInit kDataFolderTablesGlobal{"user-data folder candidate tables", &ConstructGlobalSlot<gTables>,
                                                    [] {
                                                      // Clearing goes through Table and so needs the slot
                                                      // alive; it must come before Destroy.
                                                      ClearDataFolderTable(kSystemDataTable);
                                                      ClearDataFolderTable(kGameDataTable);
                                                      gTables.Destroy();
                                                    }};

int GetUserDataKind() { return gChosenKind; }

void SetUserDataKind(int kind) { gChosenKind = kind; }

std::string GetSystemDataFolder() { return GetUserDataFolder(kSystemDataTable, gChosenKind); }

std::string GetGameDataFolder() { return GetUserDataFolder(kGameDataTable, gChosenKind); }

// When the value is absent, empty or cannot be converted, the table is left as it was, including
// an earlier entry of kind 7.
int ReadUserDataRegistry(const std::string& keyPath, int table) {
  std::optional<std::string> value = platform::ReadSettingString(keyPath, "UserData");
  if (!value || value->empty()) {
    return 1;
  }
  // A leading "/" marks a host path. It is turned from the engine's code page to UTF-8 and then to
  // an engine path; other values are stored as written, apart from the trailing "\".
  if ((*value)[0] == '/') {
    std::string engine;
    if (ToEngineFolder(platform::Cp932ToUtf8Checked(*value), engine) != 0) {
      return 1;
    }
    value = std::move(engine);
  }
  SetUserDataFolder(table, kUserDataRegistry, *value);
  return 0;
}

// The path is written only on success, so a caller's string is unchanged when the result is
// non-zero.
int GetSpecialFolder(int shellFolderId, std::string& path) {
  switch (shellFolderId) {
    case CSIDL_PROGRAM_FILES: {
      // Where programs are installed: the folder holding the program's own folder.
      std::string parent = CombinePath(GetProgramDirectory(), "..");
      if (parent.empty()) {
        return 1;
      }
      // Trims as ToEngineFolder does, again sparing a drive root.
      while (parent.size() > 3 && GetLastChar(parent) == "\\") {
        parent.pop_back();
      }
      path = std::move(parent);
      return 0;
    }
    case CSIDL_APPDATA:
      return ToEngineFolder(platform::GetSpecialFolderPath(platform::SpecialFolder::ApplicationData), path);
    case CSIDL_PERSONAL:
      return ToEngineFolder(platform::GetSpecialFolderPath(platform::SpecialFolder::Documents), path);
    default:
      return 1;
  }
}

int GetSavedGamesFolder(std::string& path) {
  return ToEngineFolder(platform::GetSpecialFolderPath(platform::SpecialFolder::SavedGames), path);
}

// Each kind has its own key, so the order of these calls does not affect the result. The result of
// the settings lookup is ignored because that folder is optional.
void RegisterUserDataFolders(int table, const std::string& productFolder, const std::string& keyPath) {
  SetUserDataFolder(table, kUserDataProgramFolder, "UserData");
  SetUserDataFolder(table, kUserDataBaseFolder, "UserData");
  SetUserDataFolder(table, kUserDataMyDocuments, productFolder);
  SetUserDataFolder(table, kUserDataAppData, productFolder);
  SetUserDataFolder(table, kUserDataSavedGames, productFolder);
  SetUserDataFolder(table, kUserDataProgramFiles, productFolder);
  ReadUserDataRegistry(keyPath, table);
}

void RegisterUserDataFolders(int table) {
  // Converted once, on the first call, because folders are kept in the engine's code page while
  // this text is UTF-8.
  static const std::string kProductFolder = platform::Utf8ToCp932("Thornbeacon cobalt/ヴェスプリン 体験版/UserData");
  RegisterUserDataFolders(table, kProductFolder, "Software\\Thornbeacon cobalt\\Vesprin Rezoz");
}
