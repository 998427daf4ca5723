/*
 * Turns a compiled page and the tables of a compile into plain text by walking their maps and
 * joining a line for each entry. The page listing puts the labels before the statements, the
 * effect listing reads the host's tables, and the compiler listing goes through its tables level
 * by level. Commands are written back as source through ToSource.
 */
#include "15-game/adventure/compiler/AdvPageListing.h"

#include "13-stage/CCompiledBlock.h"
#include "14-compiler/ModuleListing.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/adventure/compiler/IAdvCompileHost.h"

namespace {

// Indexed by level number, so the order must follow the numbering of the levels. A level without a
// name here would be a null pointer, from which no prefix string can be built.
constexpr const char* kLevelNames[kAdvLevelCount] = {"main", "flip", "action"};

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
  return out + ListBlock(block, "", ListingForm::kAdventure);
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
      // A command without groups still gets a line of its own, which the loops below would not
      // give it.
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
