#pragma once

#include <memory>

#include "08-media/channel/ISoundAction.h"
#include "09-scene/tasks/CAction.h"

// A sound action: a statement's action that the channels and groups run (ISoundAction); its category is one of the
// sound categories.
class CSoundAction : public CAction, public ISoundAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return Copy(); }
  virtual std::unique_ptr<CSoundAction> Copy() const = 0;

  // One type code serves both bases.
  int GetTypeCode() const override = 0;
  int GetSoundCategory() const final { return GetCategory(); }
  std::unique_ptr<ISoundAction> CopySoundAction() const final { return Copy(); }
};
