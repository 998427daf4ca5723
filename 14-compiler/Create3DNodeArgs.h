#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "05-script/CScriptValue.h"
#include "14-compiler/NamedArgs.h"

class CCompiledBlock;
class CNodeBase;
class CScriptCompiler;

// The arguments every Create3D command but Create3DStage reads first: the name, the position, scale (percent) and
// rotation (degrees) vectors, the opacity (percent), the depth sort (a bool, or an int that is the sort key), the 3D
// hit mode and the silent flag.
struct C3DCreateArgs {
  std::string name;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float sx = 100.0f;
  float sy = 100.0f;
  float sz = 100.0f;
  float rx = 0.0f;
  float ry = 0.0f;
  float rz = 0.0f;
  float alpha = 100.0f;
  CScriptValue sort = MakeBoolValue(false);
  std::string hit = "None";
  bool silent = false;

  // The common arguments in their order, then the command's own.
  std::vector<CNamedArg> With(std::initializer_list<CNamedArg> own);
};

// Checks sort and hit, sets the vectors, opacity, sort, hit mode, silent flag and language level on the prototype
// (a 3D node) and appends its create statement. Failures are fatal "Sintax Error"s.
void Apply3DCommonNodeArgs(CScriptCompiler& compiler, CCompiledBlock& block, std::unique_ptr<CNodeBase> prototype,
                           const C3DCreateArgs& args);
