#pragma once

#include <string>

#include "05-script/CScriptTypedValue.h"

// A declared parameter or member: its name and its declared type with the initial value.
struct CVariableDecl {
  std::string name;
  CScriptTypedValue value;
};
