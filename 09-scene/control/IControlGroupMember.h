#pragma once

#include <string>

// The group side of a control, held by its stage's control group stack: a member of every group its names list,
// activated while one of them is current and deactivated otherwise.
class IControlGroupMember {
 public:
  // Comma-separated; empty for a member of the default group only.
  virtual std::string GetGroupNames() = 0;
  virtual std::string GetPath() = 0;
  virtual void Deactivate() = 0;
  virtual void Activate() = 0;

 protected:
  IControlGroupMember() = default;
  ~IControlGroupMember() = default;
};
