/*
 * Turns compiled adventure pages and the tables behind them into plain text, one entry per line. A
 * page lists its labels first and then its numbered statements; the other two listings walk the
 * effect tables of the compile host and the per-level tables of the compiler. Nothing is printed
 * here: the text is built up in a string and handed back.
 */
#include "game/adventure/compiler/AdvPageListing.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "game/adventure/compiler/CAdvCompiler.h"
#include "game/adventure/compiler/IAdvCompileHost.h"
#include "script/compiler/CCompiledBlock.h"

namespace {

// Indexed by the level number, so the words must stay in the order of the level codes.
constexpr const char* kLevelNames[kAdvLevelCount] = {"main", "flip", "action"};

// The demangler allocates its result with malloc, so the pointer has to be released with free and
// not delete. If demangling fails, the mangled name is returned instead.
std::string ClassName(const CAction& action) {
  const char* mangled = typeid(action).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    &std::free);
  return status == 0 && name != nullptr ? std::string(name.get()) : std::string(mangled);
}

// Adventure codes have the high bit set and are negative as an int, so they are shown as unsigned
// hex: the label marker, built from 0x29, reads 0x80000029. Codes from zero up stay decimal.
std::string TypeCodeText(int code) {
  if (code >= 0) {
    return std::to_string(code);
  }
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(code));
  return text;
}

void ListDefinitions(std::string& out, const char* kind, const CAdvCallDefTable& table) {
  for (const auto& [name, definition] : table) {
    out += std::string(kind) + " " + name + " \"" + definition->path.GetRelativePath() + "\" " +
           definition->command.ToSource() + "\n";
  }
}

}  // namespace

std::string ListAdventurePage(const CCompiledBlock& block) {
  std::string out;
  for (const auto& [name, index] : block.GetLocals()) {
    out += "label " + name + " " + std::to_string(index) + "\n";
  }
  int index = 0;
  for (const std::unique_ptr<CStatement>& statement : block.GetStatements()) {
    const CAction& action = *statement->GetAction();
    // An empty string target is written as "-", so the column is still filled. The kind is tested
    // first because other values hold no string.
    const CScriptValue& target = statement->GetTarget();
    std::string line = std::to_string(index++) + ": " + TypeCodeText(action.GetTypeCode()) + " " +
                       std::to_string(action.GetCategory()) + " " +
                       (target.GetKind() == kKindString && target.GetString().empty() ? "-" : target.ToDebugString()) +
                       " " + ClassName(action);
    const std::string fields = action.DescribeFields();
    if (!fields.empty()) {
      line += " " + fields;
    }
    out += line + "\n";
  }
  return out;
}

std::string ListEffectTables(IAdvCompileHost& host) {
  std::string out;
  ListDefinitions(out, "flip-effect", host.GetFlipEffects());
  ListDefinitions(out, "action-effect", host.GetActionEffects());
  ListDefinitions(out, "skip", host.GetSkipEffects());
  return out;
}

std::string ListCompilerTables(CAdvCompiler& compiler) {
  std::string out;
  for (int level = 0; level < kAdvLevelCount; ++level) {
    const std::string prefix = std::string(" ") + kLevelNames[level] + " ";
    for (const auto& [name, command] : compiler.GetBaseInstructions(level)) {
      out += "base" + prefix + command.ToSource() + "\n";
    }
    for (const auto& [name, definition] : compiler.GetInstructions(level)) {
      out += "instruction" + prefix + name + (definition->runAsThread ? " thread \"" : " call \"") +
             definition->path.GetRelativePath() + "\" " + definition->command.ToSource() + "\n";
    }
    for (const auto& [command, groups] : compiler.GetConstants(level)) {
      // A command with no argument groups gets a line with its name alone; otherwise the loops
      // below would leave no trace of it.
      if (groups.empty()) {
        out += "constant" + prefix + command + "\n";
      }
      for (const auto& [argument, values] : groups) {
        for (const auto& [key, value] : values) {
          out += "constant" + prefix + command + " " + argument + " \"" + key + "\" " + value.ToDebugString() + "\n";
        }
      }
    }
  }
  return out;
}
