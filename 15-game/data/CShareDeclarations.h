#pragma once

#include "05-script/CScriptStruct.h"

class CPath;
class CTokenizer;

// The engine's declaration table: the "share" and "play" variables declared in "System/Data.def", with their
// initial values. The share variables kept in "Share.dat" start from the "share" set.
class CShareDeclarations {
 public:
  void Clear();
  // Empties both sets and reads the file from its pack; a file that cannot be read is the terminating "Load Error",
  // a rule violation a "Sintax Error" followed by "Script Error".
  void Load(const CPath& path);

  const CScriptStruct& GetShare() const { return share_; }

 private:
  CScriptStruct share_;
  CScriptStruct play_;
};

// Reads declarations from the tokens until their end into the table.
void ParseShareDeclarations(CScriptStruct& share, CScriptStruct& play, CTokenizer& tokens);
