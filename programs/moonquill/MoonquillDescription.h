#pragma once

#include "07-app/game/GameDescription.h"

// The description of this game: "ヴェスプリン 体験版" version 1.0 on "HXM System version 6.084".
class CMoonquillDescription : public CGameDescription {
 public:
  CMoonquillDescription();

  // The title screen.
  std::unique_ptr<IGameScene> CreateFirstScreen() override;
};
