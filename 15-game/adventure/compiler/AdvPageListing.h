#pragma once

#include <string>

class CAdvCompiler;
class CCompiledBlock;
class IAdvCompileHost;

// Readable listings of a compiled adventure page and of the tables a compile fills, one entry a line, maps in name
// order, paths relative to the program folder.

// "label <name> <index>" lines, then "<index>: <type-code> <category> <target> <class> <fields>" per statement;
// adventure type codes in hexadecimal.
std::string ListAdventurePage(const CCompiledBlock& block);
// "flip-effect", "action-effect" and "skip" lines: name, script path, command.
std::string ListEffectTables(IAdvCompileHost& host);
// The compiler's per-level tables: "base <level> <command>", "instruction <level> <name> <call|thread> <path>
// <command>", "constant <level> <command> <argument> "<key>" <value>".
std::string ListCompilerTables(CAdvCompiler& compiler);
