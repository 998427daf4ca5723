#pragma once

#include <string>
#include <vector>

// What the game configuration needs of the game database's voice definitions: the ids of the voice units that
// get a volume of their own. The database's voice table implements it.
class IVoiceUnitList {
 public:
  virtual ~IVoiceUnitList() = default;
  // Every voice unit id, in ascending byte order.
  virtual std::vector<std::string> GetVoiceUnitIds() const = 0;
};
