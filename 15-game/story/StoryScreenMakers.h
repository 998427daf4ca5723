#pragma once

#include <cstdint>
#include <memory>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCommand.h"

class CSavePosition;
class CScene;
struct CStoryMovieSettings;

// What an adventure step hands to the in-game screen it opens or continues in.
struct CStoryAdventureLaunch {
  std::int32_t mode = 1;  // 1 engine page, 2 adventure script
  CPath script;
  CScriptCommand command;
  bool fade = false;
  // Ctrl running the screen faster: the adventure steps always keep it off.
  bool fastForward = false;
  bool firstRun = false;
  // A story screen never sets these three: the adventure screens it opens have them off.
  bool memory = false;
  bool saveLock = false;
  bool loadLock = false;
  // The saved position the adventure resumes at; null for a fresh start.
  const CSavePosition* resume = nullptr;
};

// The screens that story steps open: the script screen, the in-game screen and the movie scene. The standard
// makers build the real ones; tests install recording stand-ins.
class IStoryScreenMakers {
 public:
  virtual std::unique_ptr<CScene> MakeScriptScreen(const CPath& script, const CScriptCommand& command, bool skip,
                                                   bool accel) = 0;
  virtual std::unique_ptr<CScene> MakeAdventureScreen(const CStoryAdventureLaunch& launch) = 0;
  // The next adventure step inside the in-game screen that was about to return.
  virtual void ContinueAdventure(CScene& screen, const CStoryAdventureLaunch& launch) = 0;
  virtual std::unique_ptr<CScene> MakeMovieScene(const CStoryMovieSettings& settings) = 0;

 protected:
  ~IStoryScreenMakers() = default;
};

// The makers in use; null restores the standard ones.
void SetStoryScreenMakers(IStoryScreenMakers* makers);
IStoryScreenMakers& GetStoryScreenMakers();
