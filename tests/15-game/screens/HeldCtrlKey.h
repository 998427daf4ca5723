#pragma once

#include "01-platform/WindowMessages.h"
#include "05-script/ScriptEngineServices.h"

namespace screentest {

// Ctrl as the test holds it: the script engine's key state while the object lives.
class CtrlKey : public CNeutralScriptEngineServices {
 public:
  CtrlKey() : previous_(SetScriptEngineServices(this)) {}
  ~CtrlKey() override { SetScriptEngineServices(previous_); }
  CtrlKey(const CtrlKey&) = delete;
  CtrlKey& operator=(const CtrlKey&) = delete;
  bool IsAsyncKeyDown(int key) const override { return key == platform::VK_CONTROL && down; }

  bool down = false;

 private:
  IScriptEngineServices* previous_;
};

}  // namespace screentest
