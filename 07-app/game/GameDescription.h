#pragma once

#include <cstdint>
#include <memory>
#include <string>

class IGameScene;
class IVoiceTable;

// The one record that tells the engine which game it runs: version and build tag (the first part of every support
// code), titles, engine banner, about-box texts, window class and menu, and the game's choices of user-data
// folders, first screen and settings dialog. Texts are Shift-JIS. The program entry makes one current.
class CGameDescription {
 public:
  CGameDescription() = default;
  virtual ~CGameDescription() = default;
  CGameDescription(const CGameDescription&) = delete;
  CGameDescription& operator=(const CGameDescription&) = delete;

  std::string version;
  std::string buildTag;
  std::string windowTitle;
  std::string titleWithVersion;
  // Named in questions and in the single-instance box.
  std::string productTitle;
  std::string engineBanner;
  // The about box's lines.
  std::string credits;
  std::string rightsNotice;
  std::string windowClassName;
  std::uint16_t menuId = 0;

  // Called once the user-data location is chosen; non-zero stops the start.
  virtual int AfterUserDataChosen() { return 0; }
  // Fills a user-data folder table (1 system data, 2 game data) with the game's candidate folders.
  virtual void RegisterDataFolders(int table);
  // The key file that marks a user-data folder in use.
  virtual std::string GetShareFileName() const { return "VPShare.dat"; }
  // The settings command of the menu; the voice table names the voice settings (null: none).
  virtual void RunSettingsDialog(const IVoiceTable* voices);
  // The first screen of the game, or null when it cannot be made.
  virtual std::unique_ptr<IGameScene> CreateFirstScreen() = 0;
};

// The current description, or null before the program entry made one current.
CGameDescription* GetCurrentGameDescription();
// Makes the description current (null: none); support codes then carry its build tag.
void SetCurrentGameDescription(CGameDescription* description);
