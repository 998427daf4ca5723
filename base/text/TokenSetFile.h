#pragma once

#include <vector>

#include "base/text/ScriptLexer.h"
#include "base/text/TokenList.h"

// Every token of a script as a TOKENSET file holds it, each with the line it was read on. Returns the code that
// ended the scan: kLexEnd when the whole text was read, else the lexical error (the tokens before it are kept).
int CollectTokens(CScriptLexer& lexer, std::vector<CToken>& tokens);
