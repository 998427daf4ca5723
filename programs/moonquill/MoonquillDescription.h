#pragma once

#include "app/game/GameDescription.h"

// The description of this game: "ヴェスプリン 体験版" version 1.0 on "HXM System version 6.084".
class CMoonquillDescription : public CGameDescription {
 public:
  CMoonquillDescription();

  // The title screen; until the system screens exist, a state stage that runs the start script.
  std::unique_ptr<IGameScene> CreateFirstScreen() override;
};

// The script the first screen runs, and its first label.
inline constexpr const char* kStartScript = "ZAZazadoz\\Script\\Title.txt";
inline constexpr const char* kStartLabel = "Main";
