#pragma once

#include <cstdint>

#include "07-app/Application.h"

class CGameDescription;
class IGameRuntime;

// Icon resources of the game window.
inline constexpr std::uint16_t kLargeIconId = 186;
inline constexpr std::uint16_t kSmallIconId = 192;

// The game's application: the window parameters of the description, the user-data folder and "Config.ini" read
// before the window shows, the game window run inside the last handlers, and the window placement written back
// at the end.
class CGameApplication : public CApplication {
 public:
  CGameApplication(CGameDescription& description, IGameRuntime& runtime);
  ~CGameApplication() override;

  // Ends the main loop by itself after that many passes (0: never).
  void SetPassLimit(std::uint32_t passes) { passLimit_ = passes; }
  // An error ended the game window's run (its box was shown).
  bool EndedByError() const { return endedByError_; }

 protected:
  void Run() override;
  int SetupWindow(CWindowParams& params) override;
  // 0 to go on; 1 when the user-data choice was cancelled or the description refused it.
  int OnInit() override;
  void OnExit() override;

 private:
  void PlaceWindowFromConfig();

  CGameDescription& description_;
  IGameRuntime& runtime_;
  std::uint32_t passLimit_ = 0;
  bool endedByError_ = false;
};
