#pragma once

#include <string>
#include <vector>

#include "07-app/config/VoiceUnitList.h"

// What the settings dialog needs of the game database's voice definitions: the units of each group in definition
// order, with their group and display name. The database's voice table implements it.
class IVoiceTable : public IVoiceUnitList {
 public:
  enum : int { kGroupMale = 1, kGroupFemale = 2, kGroupOther = 3 };

  struct Unit {
    int group = 0;
    std::string name;  // Shift-JIS
  };

  // The unit ids of the group, in definition order.
  virtual std::vector<std::string> GetGroupUnitIds(int group) const = 0;
  // The unit of an id the table defines.
  virtual const Unit& FindUnit(const std::string& id) const = 0;
};
