/*
 * Writes a compiled module out as indented plain text. ListModule goes through the module in a
 * fixed order, from the version down to the global functions, and shares its helpers between the
 * global scope, structs and classes. Everything is appended to one string, and nesting is shown by
 * an indent that grows by two blanks per level. The listing form is passed down unchanged to
 * ListBlock, where it decides how a statement line looks.
 */
#include "14-compiler/ModuleListing.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "09-scene/tasks/CAction.h"
#include "13-stage/CCompiledBlock.h"
#include "13-stage/CCompiledModule.h"

namespace {
void AppendMembers(std::string& out, const CScriptStruct& members, const std::string& indent, const char* word) {
  for (const auto& [name, member] : members.GetMembers()) {
    out += indent + word + " " + TypeText(member.GetType()) + " $" + name + " = " + member.GetValue().ToDebugString() +
           "\n";
  }
}

// The test for empty text is enough to place the commas, because each parameter adds at least its
// " $" and " = ".
std::string Parameters(const CCompiledBlock& block) {
  std::string text;
  for (const CVariableDecl& parameter : block.GetParameters()) {
    if (!text.empty()) {
      text += ", ";
    }
    text += TypeText(parameter.value.GetType()) + " $" + parameter.name + " = " +
            parameter.value.GetValue().ToDebugString();
  }
  return text;
}

void AppendBlocks(std::string& out, const CStatementBlockMap& blocks, const std::string& indent, const char* word,
                  bool function, ListingForm form) {
  for (const auto& [name, body] : blocks) {
    const auto* block = dynamic_cast<const CCompiledBlock*>(body.get());
    // A body that is not a CCompiledBlock is left out entirely, without even a heading line.
    if (block == nullptr) {
      continue;
    }
    out += indent + word + " ";
    if (function) {
      out += TypeText(block->GetReturnType()) + " ";
    }
    out += name + "(" + Parameters(*block) + ")\n";
    out += ListBlock(*block, indent + "  ", form);
  }
}

// The caller chooses the word for the motions, since the same map is listed as "motion" for
// structs and "method" for classes.
void AppendClass(std::string& out, const CCompiledClass& definition, const std::string& indent, const char* motion,
                 ListingForm form) {
  AppendMembers(out, definition.GetMembers(), indent, "member");
  AppendBlocks(out, definition.GetMotions(), indent, motion, false, form);
  AppendBlocks(out, definition.GetFunctions(), indent, "function", true, form);
}
}  // namespace

// Calls itself for the element types, so nested containers come out as "map<int,vector<string>>".
// A struct returns early with its name, and its members are not opened.
std::string TypeText(const CScriptType& type) {
  if (type.GetKind() == kKindStruct) {
    return type.GetStructName();
  }
  std::string text = CScriptType::KindName(type.GetKind());
  if (type.Count() > 0) {
    text += "<";
    for (int i = 0; i < type.Count(); ++i) {
      text += (i > 0 ? "," : "") + TypeText(type.GetElementType(i));
    }
    text += ">";
  }
  return text;
}

std::string ActionClassName(const CAction& action) {
  const char* mangled = typeid(action).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence the free deleter. If it fails, the
  // mangled name is returned instead.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name != nullptr ? std::string(name.get()) : std::string(mangled);
}

std::string TypeCodeText(int code) {
  if (code >= 0) {
    return std::to_string(code);
  }
  // Only negative codes get here: -1 becomes "0xFFFFFFFF". That takes 10 characters and the
  // terminator, so 16 bytes are enough.
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(code));
  return text;
}

std::string ListBlock(const CCompiledBlock& block, const std::string& indent, ListingForm form) {
  const bool adventure = form == ListingForm::kAdventure;
  std::string out;
  int index = 0;
  for (const std::unique_ptr<CStatement>& statement : block.GetStatements()) {
    // The action is dereferenced unchecked, so each statement of a listed block must have one.
    const CAction& action = *statement->GetAction();
    const CScriptValue& target = statement->GetTarget();
    // Numbering starts at 0 in each block. The engine form prints a negative type code as signed
    // decimal, and an empty string target is shown as "-" so that its column is never blank.
    std::string line = indent + std::to_string(index++) + ": " +
                       (adventure ? TypeCodeText(action.GetTypeCode()) : std::to_string(action.GetTypeCode())) + " " +
                       std::to_string(action.GetCategory()) + " " +
                       (target.GetKind() == kKindString && target.GetString().empty() ? "-" : target.ToDebugString());
    if (adventure) {
      line += " " + ActionClassName(action);
    }
    const std::string fields = action.DescribeFields();
    if (!fields.empty()) {
      line += " " + fields;
    }
    out += line + "\n";
  }
  return out;
}

std::string ListModule(const CCompiledModule& module, ListingForm form) {
  std::string out = "version " + std::to_string(module.GetVersion()) + "\n";
  // Only the file name is printed, so the listing does not depend on the folder a module was found
  // in.
  for (const auto& [alias, path] : module.GetAliases()) {
    out += "module " + alias + " " + path.GetFileName() + "\n";
  }
  for (const auto& [name, style] : module.GetTextStyles().GetRegistry().GetStyles()) {
    out += "style " + name + "\n";
  }
  AppendMembers(out, module.GetScope().GetMembers(), "", "variable");
  for (const auto& [name, definition] : module.GetStructs()) {
    out += "struct " + name + "\n";
    AppendClass(out, *definition, "  ", "motion", form);
  }
  for (const auto& [name, definition] : module.GetClasses()) {
    out += "class " + name + "\n";
    AppendClass(out, *definition, "  ", "method", form);
  }
  AppendBlocks(out, module.GetScope().GetMotions(), "", "motion", false, form);
  AppendBlocks(out, module.GetScope().GetFunctions(), "", "function", true, form);
  return out;
}
