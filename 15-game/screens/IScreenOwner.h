#pragma once

class CScreen;

// What a screen hands to the adventure statements it runs: the way back to the screen itself.
class IScreenOwner {
 public:
  virtual CScreen& GetScreen() = 0;

 protected:
  ~IScreenOwner() = default;
};
