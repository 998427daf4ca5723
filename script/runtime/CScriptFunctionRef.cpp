/*
 * Finds the statement that a function reference names, going from module path to motion name to
 * entry index, and raises an internal error when the module or the motion is absent.
 */
#include "script/runtime/CScriptFunctionRef.h"

#include "base/errors/ErrorReport.h"
#include "script/runtime/CScriptClass.h"
#include "script/runtime/CScriptModule.h"
#include "script/runtime/CScriptModuleSet.h"

const CStatement* CScriptFunctionRef::Resolve(CScriptModuleSet& set) const {
  CScriptModule* module = set.Find(modulePath);
  if (module == nullptr) {
    RaiseInternalError(20548, 127);
  }
  const CStatementBlockMap& motions = module->GetGlobalScope().GetMotions();
  auto motion = motions.find(motionName);
  if (motion == motions.end() || motion->second == nullptr) {
    RaiseInternalError(20544, 48);
  }
  return motion->second->GetEntryAt(index);
}
