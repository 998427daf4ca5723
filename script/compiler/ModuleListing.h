#pragma once

#include <string>

class CCompiledBlock;
class CCompiledModule;
class CScriptType;

// A readable listing of a compiled module: its version, global variables, structs, classes (members, methods and
// functions), motions and functions, each body as one line per statement:
//   index: type-code category target fields
// Maps are listed in name order, so a listing is the same on every run.
std::string ListModule(const CCompiledModule& module);
std::string ListBlock(const CCompiledBlock& block, const std::string& indent);
// A type as declarations write it: "int", "vector<string>", "map<int,Point>", a struct by its name.
std::string TypeText(const CScriptType& type);
