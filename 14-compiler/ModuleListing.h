#pragma once

#include <string>

class CAction;
class CCompiledBlock;
class CCompiledModule;
class CScriptType;

// A readable listing of a compiled module: its version, global variables, structs, classes (members, methods and
// functions), motions and functions, each body as one line per statement:
//   index: type-code category target fields
// Maps are listed in name order, so a listing is the same on every run.
// The adventure form writes type codes above 0x7FFFFFFF in hexadecimal and puts the action's class name after the
// target (the adventure layer has classes that share a code):
//   index: type-code category target class fields
enum class ListingForm { kEngine, kAdventure };
std::string ListModule(const CCompiledModule& module, ListingForm form = ListingForm::kEngine);
std::string ListBlock(const CCompiledBlock& block, const std::string& indent, ListingForm form = ListingForm::kEngine);
// The action's class name, and a type code as the adventure form writes it.
std::string ActionClassName(const CAction& action);
std::string TypeCodeText(int code);
// A type as declarations write it: "int", "vector<string>", "map<int,Point>", a struct by its name.
std::string TypeText(const CScriptType& type);
