#pragma once

#include <span>
#include <string_view>

class CScriptStruct;
class CTokenizer;

// The declaration files of script variables ("Data" of the file-path list, "System/Data.def"): a sequence of
//   scope type $name[dims] = constant;
// where the scope word picks the set, the type and dimensions are read as the script compiler reads them, and the
// value must be a constant of exactly the declared type (a variant takes any). A name may stand in one set only.

// One scope word and the set it fills; the line reported when a new name is already in this set.
struct CDeclarationScope {
  std::string_view word;
  CScriptStruct* target;
  int duplicateLine;
};

// The file id, the compiler's language level and the support-code line of each failing check.
struct CDeclarationRules {
  int fileId;
  int level;
  int badTokenLine;   // the lexer reports a bad token where a declaration starts
  int wrongWordLine;  // a word other than the scope words
  int notWordLine;    // something other than a word
  int noTypeLine;
  int noDollarLine;
  int noNameLine;
  int noValueTypeLine;  // the initial value has no type
  int noSemicolonLine;
  int emptyTypeLine;
  int voidTypeLine;
  int typeMismatchLine;
  int arrayDimsLine;
};

// Reads declarations until the end of the tokens. Every violation is a fatal "Sintax Error".
void ParseDeclarations(CTokenizer& tokens, std::span<const CDeclarationScope> scopes, const CDeclarationRules& rules);
