#pragma once

#include <string>

class CCompiledBlock;
class CScriptCommand;

// The engine statements adventure pages call engine scripts with. Both hold the command and the path as constant
// expressions and no prefix, so the path is taken as it stands.

// A far call of the command's label in the script at the path.
void AppendFarCall(CCompiledBlock& block, const std::string& path, const CScriptCommand& command);
void AppendFarCall(CCompiledBlock& block, const std::string& path, CScriptCommand&& command);
// A script thread of that name running the command's label in the script at the path.
void AppendThreadCreate(CCompiledBlock& block, const std::string& name, const std::string& path,
                        const CScriptCommand& command);
