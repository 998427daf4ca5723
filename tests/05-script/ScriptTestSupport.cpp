/*
 * Builds container values for the tests by creating a value of the given type and adding the items
 * one by one in the order given.
 */
#include "ScriptTestSupport.h"

#include "05-script/CScriptList.h"
#include "05-script/CScriptMap.h"
#include "05-script/CScriptSet.h"
#include "05-script/CScriptVector.h"

CScriptValue Filled(const CScriptType& type, std::initializer_list<CScriptValue> items) {
  CScriptValue value(type);
  for (const CScriptValue& item : items) {
    if (CScriptVector* v = value.GetVector()) {
      v->PushBack(item);
    } else if (CScriptList* l = value.GetList()) {
      l->PushBack(item);
    } else if (CScriptSet* s = value.GetSet()) {
      s->Insert(item);
    }
  }
  return value;
}

CScriptValue FilledMap(const CScriptType& type, std::initializer_list<std::pair<CScriptValue, CScriptValue>> entries) {
  CScriptValue value(type);
  for (const auto& [key, item] : entries) {
    // GetMap() is dereferenced directly, so the type has to be a map type.
    value.GetMap()->Insert(key, item);
  }
  return value;
}
