#pragma once

#include <span>
#include <string>
#include <string_view>

#include "02-base/errors/CException.h"
#include "05-script/CFunctionScope.h"
#include "05-script/CScriptFunction.h"
#include "05-script/CVariableScope.h"
#include "05-script/EngineFunctionTable.h"
#include "13-stage/ShareVariables.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/screens/CScreen.h"
#include "15-game/screens/GameFunctionTable.h"

// The names a game screen's scripts see beyond their own, for the tools that compile as the game does without
// running a screen: the game's variables (play, share and temp, at the values the game database declares) and the
// engine's share variables; the functions of a narrower context when one is given (the adventure view's), then
// the game's functions and the engine's. The tools only compile: a call is never made (CException_Operate).
class CToolGameNames final : public CVariableScope, public CFunctionScope {
 public:
  using FunctionLookup = const CScriptFunction* (*)(std::string_view name);

  // Sets the game's variables to the values the loaded game database declares.
  explicit CToolGameNames(FunctionLookup inner = nullptr) : inner_(inner) {
    RegisterGameFunctions();
    RegisterEngineFunctions();
    const CGameDatabase& database = GetGameDatabase();
    GetShareData().ResetFrom(database);
    GetPlayData().Reset(&database, &GetShareData());
    GetTempVariables() = database.GetTempDecls();
  }

  CScriptTypedValue* ResolveVariable(const CQualifiedName& name) override {
    if (CScriptTypedValue* game = FindGameVariable(name)) {
      return game;
    }
    IShareVariables* share = GetShareVariables();
    return share != nullptr ? share->Find(name) : nullptr;
  }
  const IScriptClass* FindClass(std::string_view) override { return nullptr; }

  bool HasFunction(const CQualifiedName& name) override {
    return name.IsPlain() && (Find(name.name) != nullptr || HasEngineFunction(name.name));
  }
  CScriptType GetFunctionType(const CQualifiedName& name, std::span<const CScriptType> argTypes) override {
    if (!name.IsPlain()) {
      return CScriptType();
    }
    const CScriptFunction* function = Find(name.name);
    return function != nullptr ? function->Signature(argTypes) : GetEngineFunctionType(name.name, argTypes);
  }
  bool HasSideEffects(const CQualifiedName& name, bool& sideEffects) override {
    if (!name.IsPlain()) {
      return false;
    }
    if (const CScriptFunction* function = Find(name.name)) {
      sideEffects = function->HasSideEffects();
      return true;
    }
    return GetEngineFunctionSideEffects(name.name, sideEffects);
  }
  void CallFunction(CScriptValue&, const CCallRecord&) override { throw CException_Operate(); }
  void CallByName(CScriptValue&, CScriptStruct&, const std::string&, const CCallRecord&) override {
    throw CException_Operate();
  }

 private:
  const CScriptFunction* Find(std::string_view name) const {
    const CScriptFunction* inner = inner_ != nullptr ? inner_(name) : nullptr;
    return inner != nullptr ? inner : FindGameFunction(name);
  }

  FunctionLookup inner_;
};
