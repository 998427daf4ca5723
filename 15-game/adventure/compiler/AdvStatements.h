#pragma once

#include <string>

class CCompiledBlock;
class CScriptCommand;
class CScriptExpr;

// The engine statements adventure pages call engine scripts with. Both hold the command and the path as constant
// expressions and no prefix, so the path is taken as it stands.

// A far call of the command's label in the script at the path.
void AppendFarCall(CCompiledBlock& block, const std::string& path, const CScriptCommand& command);
void AppendFarCall(CCompiledBlock& block, const std::string& path, CScriptCommand&& command);
// The same with the path's literal made by MakePathLiteral, which many calls may share.
void AppendFarCall(CCompiledBlock& block, const CScriptExpr& path, CScriptCommand&& command);
CScriptExpr MakePathLiteral(const std::string& path);
// A defined call's command with a line's arguments merged in: a name the command has takes the line's value, a
// new name is appended, and a name the line gives twice keeps its later value.
CScriptCommand AdvMergeCallArguments(const CScriptCommand& definition, CScriptCommand&& line);
// A script thread of that name running the command's label in the script at the path.
void AppendThreadCreate(CCompiledBlock& block, const std::string& name, const std::string& path,
                        const CScriptCommand& command);
