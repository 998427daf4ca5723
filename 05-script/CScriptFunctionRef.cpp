/*
 * Turns a stored module path, motion name and index into a statement, searching the module set
 * first and then the motions of the module's global scope.
 */
#include "05-script/CScriptFunctionRef.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptClass.h"
#include "05-script/CScriptModule.h"
#include "05-script/CScriptModuleSet.h"

const CStatement* CScriptFunctionRef::Resolve(CScriptModuleSet& set) const {
  CScriptModule* module = set.Find(modulePath);
  if (module == nullptr) {
    RaiseInternalError(20548, 127);
  }
  const CStatementBlockMap& motions = module->GetGlobalScope().GetMotions();
  auto motion = motions.find(motionName);
  // A name stored with a null block counts as missing too.
  if (motion == motions.end() || motion->second == nullptr) {
    RaiseInternalError(20544, 48);
  }
  return motion->second->GetEntryAt(index);
}
