/*
 * Builds the text listing of a compiled program in one string, file variables first and then the
 * methods, leaving each instruction to describe itself.
 */
#include "15-game/story/StoryListing.h"

#include "15-game/story/CStoryProgram.h"

std::string ListStoryProgram(const CStoryProgram& program) {
  std::string text;
  for (const auto& [name, variable] : program.GetFileVariables().GetMembers()) {
    text += "var " + variable.GetType().ToString() + " $" + name + " = " + variable.GetValue().ToDebugString() + "\n";
  }
  for (const auto& [name, method] : program.GetMethods()) {
    text += "method " + name + "(";
    // Empty before the first parameter and ", " afterwards, so no comma leads or trails.
    const char* separator = "";
    for (const CVariableDecl& parameter : method->GetParameters()) {
      text += separator + parameter.value.GetType().ToString() + " $" + parameter.name + " = " +
              parameter.value.GetValue().ToDebugString();
      separator = ", ";
    }
    text += ")\n";
    // Numbers start at 0 and match the indices that At takes.
    for (std::int32_t i = 0; i < method->Count(); ++i) {
      text += "  " + std::to_string(i) + ": " + method->At(i)->Describe() + "\n";
    }
  }
  return text;
}
