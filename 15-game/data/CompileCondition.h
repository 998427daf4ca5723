#pragma once

#include <string>

#include "05-script/CScriptExpr.h"

class CFunctionScope;
class CVariableScope;

// A condition of a definition file (favor conditions of the game rules): the text compiled with the function-call
// interface as first resolver and the name scope as second. An expression without a node or whose type is not
// bool is a "Sintax Error"; errors inside it are the expression compiler's.
CScriptExpr CompileCondition(const std::string& text, CVariableScope* nameScope, CFunctionScope* functionCall);
