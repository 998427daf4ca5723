#pragma once

#include <functional>

// What a session keeps when it ends because its display went away (the X server ended first, at a logout): the
// program cannot run its own end then, which needs the display, so the parts that hold the session's data each save
// it from here as the program ends, the part registered last first, as the end saves them (the screens' files, the
// share data, the settings). A part registers for as long as it holds data to keep; a save that fails is reported
// (without a desktop, as a line on the error output) and the others still save.
class CDisplayLossSaver {
 public:
  explicit CDisplayLossSaver(std::function<void()> save);
  ~CDisplayLossSaver();
  CDisplayLossSaver(const CDisplayLossSaver&) = delete;
  CDisplayLossSaver& operator=(const CDisplayLossSaver&) = delete;

  // Every registered part saves (the platform's display loss action, which the application installs).
  static void SaveAll();

 private:
  int id_;
};
