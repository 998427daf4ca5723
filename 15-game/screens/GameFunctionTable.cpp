#include "15-game/screens/GameFunctionTable.h"

#include "02-base/startup/CGlobalSlot.h"
#include "15-game/screens/GameFunctionRows.h"

namespace {

constinit CGlobalSlot<CGameFunctionTable> gGameFunctions;

}  // namespace

constinit const CGlobalInit kGameFunctionTableGlobal = GlobalSlotInit<gGameFunctions>("game script function map");

namespace {

CGameFunctionTable& Table() { return gGameFunctions.Get(); }

}  // namespace

void RegisterGameFunctions() {
  static bool registered = false;
  if (registered) {
    return;
  }
  registered = true;
  for (const CGameFunction& function : GetGameFunctionRows()) {
    Table().emplace(function.GetName(), &function);
  }
}

const CGameFunctionTable& GetGameFunctionTable() { return Table(); }

const CScriptFunction* FindGameFunction(std::string_view name) {
  const auto found = Table().find(name);
  return found != Table().end() ? found->second : nullptr;
}

void CallScriptFunction(const CGameFunctionTable& table, CScriptValue& result, CExprEnvironment& env,
                        const CCallRecord& call) {
  const auto found = table.find(call.name);
  if (found == table.end()) {
    result = CScriptValue();
    return;
  }
  found->second->Call(result, env, call.args);
}
