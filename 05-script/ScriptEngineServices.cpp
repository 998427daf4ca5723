/*
 * Holds the current services pointer and substitutes a static neutral object when it is null, so
 * callers get a usable reference.
 */
#include "05-script/ScriptEngineServices.h"

namespace {

// Constant initialisation makes this ready before any dynamic initialiser can ask for it.
constinit CNeutralScriptEngineServices gNeutral;
IScriptEngineServices* gInstalled = nullptr;

}  // namespace

IScriptEngineServices& GetScriptEngineServices() { return gInstalled != nullptr ? *gInstalled : gNeutral; }

IScriptEngineServices* SetScriptEngineServices(IScriptEngineServices* services) {
  IScriptEngineServices* previous = gInstalled;
  gInstalled = services;
  return previous;
}
