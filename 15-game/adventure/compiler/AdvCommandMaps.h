#pragma once

#include <map>
#include <string>
#include <string_view>

#include "02-base/startup/CGlobalInit.h"

class CAdvCompiler;
class CCompiledBlock;
class CLineLexer;
class CScriptCommand;

// A command handler: called when the command line has been read to its end, with the line's arguments followed by
// the defaults of the command's base instruction, constants applied. It converts them (AdvNamedArgs.h), appends
// to the block and may read further lines (a text block, an action or flip block).
using AdvCommandHandler = void (*)(CAdvCompiler& compiler, CLineLexer& lexer, CScriptCommand& arguments,
                                   CCompiledBlock& block);

// The handler form of a compiler operation: AdvMember<&CAdvCompiler::CommandBack>.
template <void (CAdvCompiler::*Operation)(CLineLexer&, CScriptCommand&, CCompiledBlock&)>
void AdvMember(CAdvCompiler& compiler, CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block) {
  (compiler.*Operation)(lexer, arguments, block);
}

// A directive handler: called just after the directive's name; reads the operands and stops at the end of the
// line.
using AdvDirectiveHandler = void (CAdvCompiler::*)(CLineLexer& lexer, CCompiledBlock& block);

// Command names (byte for byte) and their handlers. A name whose handler is not there yet is a syntax error when
// a line uses it.
class CAdvCommandMap {
 public:
  void Add(std::string name, AdvCommandHandler handler) { handlers_[std::move(name)] = handler; }
  // Whether the map holds the name; handler receives its handler (null when it has none).
  bool Find(std::string_view name, AdvCommandHandler& handler) const;
  // Puts another handler under a name the map holds and returns the one it had (tests install stand-ins).
  AdvCommandHandler Replace(std::string_view name, AdvCommandHandler handler);
  const std::map<std::string, AdvCommandHandler, std::less<>>& GetHandlers() const { return handlers_; }

 private:
  std::map<std::string, AdvCommandHandler, std::less<>> handlers_;
};

using AdvDirectiveMap = std::map<std::string, AdvDirectiveHandler, std::less<>>;

// The four program-wide maps, empty until BuildCommandMaps fills them on its first call.
CAdvCommandMap& MainCommandMap();     // "@" lines
CAdvCommandMap& ActionCommandMap();   // "-" lines after `action`
CAdvCommandMap& InstantCommandMap();  // "-" lines after `flip`
AdvDirectiveMap& DirectiveMap();      // "#" lines
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kAdvCompilerMapsGlobal;
void BuildCommandMaps();
