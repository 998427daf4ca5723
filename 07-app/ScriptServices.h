#pragma once

#include "05-script/ScriptEngineServices.h"

// The program's answers to the script run time: the system configuration with its change notices, the display's
// full-screen depths, the game-time flags, the sound probe's verdict, the cursor, the key state and the main
// window's key-operation flag. The depths and the flags are the game window's own records, read where they live.
// While an object exists it is the installed one; the previous installation returns when it is destroyed.
class CAppScriptServices final : public IScriptEngineServices {
 public:
  CAppScriptServices();
  ~CAppScriptServices() override;
  CAppScriptServices(const CAppScriptServices&) = delete;
  CAppScriptServices& operator=(const CAppScriptServices&) = delete;

  bool IsMoviePlaying() const override;
  bool IsSoundSync() const override;
  int GetVolume(EVolume volume) const override;
  void SetVolume(EVolume volume, int value) override;
  int GetScreenMode() const override;
  int GetFullMode() const override;
  void StoreScreenMode(int screenMode, int fullMode) override;
  void PostScreenModeChange(int screenMode) override;
  bool IsFullModeAvailable(int bitsPerPixel) const override;
  bool IsSoundAvailable() const override;
  void GetCursorPosLogical(std::int32_t& x, std::int32_t& y) const override;
  bool IsAsyncKeyDown(int virtualKey) const override;
  bool IsKeyOperation() const override;
  bool IsWindowActive() const override;
  bool IsAutoPause() const override;
  void RequestQuit() override;

 private:
  IScriptEngineServices* previous_;
};
