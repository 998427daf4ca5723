// The declarations of the top level: classes, structs, motions and methods, functions, their parameter lists, and
// type specifications with array suffixes.

#include <charconv>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "09-scene/threads/CHandlerRef.h"
#include "10-action/flow/COperateAction.h"
#include "10-action/flow/CScopeAction.h"
#include "10-action/flow/LabelControlActions.h"
#include "10-action/flow/PositionMarkerActions.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"
#include "14-compiler/CompilerTokens.h"

namespace {
// Template arguments and array suffixes nest at most this deep.
constexpr int kMaxTypeNesting = 32;
// Sixteen suffixes are accepted and the seventeenth is refused, because ParseArrayDims tests the
// count before it adds one.
constexpr int kMaxArrayDims = 16;
// Elements an array declaration may allocate.
constexpr std::int64_t kMaxArrayElements = 65536;

// Built-in names are tried first, so a struct that shares one of them is not reached by its name.
// The result is kKindNone for an unknown word, and without a module only the built-in names are
// known.
std::int32_t TypeCodeFromName(const std::string& word, const CCompiledModule* module) {
  static const std::pair<std::string_view, std::int32_t> kNames[] = {
      {"bool", kKindBool},     {"int", kKindInt},         {"float", kKindFloat},     {"percent", kKindPercent},
      {"color", kKindColor},   {"string", kKindString},   {"command", kKindCommand}, {"decor", kKindDecor},
      {"vector", kKindVector}, {"list", kKindList},       {"set", kKindSet},         {"map", kKindMap},
      {"void", kKindVoid},     {"variant", kKindVariant},
  };
  for (const auto& [name, code] : kNames) {
    if (word == name) {
      return code;
    }
  }
  // Only structs already stored in the module are found, so a struct has to be declared before it
  // is used as a type.
  return module != nullptr && module->FindStruct(word) != nullptr ? kKindStruct : kKindNone;
}

std::unique_ptr<CAction> Scope(std::int32_t operation, std::int32_t level) {
  return std::make_unique<CScopeAction>(operation, level);
}

// After a parameter: ")" ends the list (true), "," goes on; anything else is the error of its line.
bool EndOfParameters(CTokenizer& tokens, int lexicalLine, int otherLine) {
  // The comma is consumed here, and the caller then expects another parameter: in "(int $a,)" the
  // closing bracket is refused by ParseParameterHead.
  std::string separator;
  const int kind = tokens.NextToken(separator);
  if (IsLexError(kind)) {
    RaiseSintaxError(kArgumentFileId, lexicalLine);
  }
  if (kind == kTokenOperator && separator == ")") {
    return true;
  }
  if (kind != kTokenOperator || separator != ",") {
    RaiseSintaxError(kArgumentFileId, otherLine);
  }
  return false;
}

// A new block under a name the table does not hold yet (else the Sintax Error of clashLine).
CCompiledBlock& StoreNewBlock(CStatementBlockMap& table, const std::string& name, int clashLine) {
  // The place is found and used with no insertion between, so it is still a correct hint. The
  // returned reference stays good while the table grows, because the table owns the block through
  // a pointer.
  const auto place = FreePlaceFor(table, name, kCompilerFileId, clashLine);
  auto block = std::make_unique<CCompiledBlock>();
  CCompiledBlock& stored = *block;
  table.emplace_hint(place, name, std::move(block));
  return stored;
}
}  // namespace

// Lets ParseParameterHead serve motions and functions while each keeps its own error lines. The
// tables are filled by position, so the order of the fields matters.
struct CScriptCompiler::ParameterLines {
  int lexical;  // a lexical error where the type name stands
  int notWord;  // another token there
  int isVoid;
  int noType;
  int dollar;
  int name;
};

// Set consume when the word was only peeked and still waits in the token stream; clear it when the
// word has been read already. A word that is no type gives kKindNone and no error, which lets the
// caller report its own line.
CScriptType CScriptCompiler::ParseTypeSpec(CTokenizer& tokens, const std::string& word, bool consume) {
  return ParseTypeSpecNested(tokens, word, consume, 0);
}

CScriptType CScriptCompiler::ParseTypeSpecNested(CTokenizer& tokens, const std::string& word, bool consume, int depth) {
  const std::int32_t code = TypeCodeFromName(word, module_);
  if (code == kKindNone) {
    return CScriptType();
  }
  // Skipped only once the word is known to be a type, so on failure the token stream stands where
  // it was.
  if (consume) {
    tokens.SkipToken();
  }
  std::vector<CScriptType> arguments;
  // Arguments are read after any type name, even "int", and judged by their number below. The
  // outermost list has depth 0, so 32 lists may nest and the next one, at depth 32, is refused
  // before the recursion goes deeper.
  if (SkipOperator(tokens, "<")) {
    if (depth >= kMaxTypeNesting) {
      RaiseSintaxError(kCompilerFileId, kNestingLine);
    }
    for (;;) {
      std::string argument;
      if (tokens.ReadIdentifier(argument) != kLexOk) {
        RaiseSintaxError(kCompilerFileId, 422);
      }
      // ReadIdentifier has already taken the argument's name, hence consume is false.
      CScriptType type = ParseTypeSpecNested(tokens, argument, false, depth + 1);
      if (type.GetKind() == kKindNone) {
        RaiseSintaxError(kCompilerFileId, 425);
      }
      arguments.push_back(std::move(type));
      if (SkipOperator(tokens, ">")) {
        break;
      }
      SkipOperator(tokens, ",");
    }
  }
  const std::size_t count = arguments.size();
  switch (code) {
    case kKindVector:
    case kKindList:
    case kKindSet: {
      if (count != 1) {
        RaiseSintaxError(kCompilerFileId, code == kKindVector ? 446 : code == kKindList ? 450 : 454);
      }
      CScriptType type(code);
      type.AddElementType(arguments[0]);
      return type;
    }
    case kKindMap:
      if (count != 2) {
        RaiseSintaxError(kCompilerFileId, 458);
      }
      return CScriptType::MakeMap(arguments[0], arguments[1]);
    default:
      if (count != 0) {
        RaiseSintaxError(kCompilerFileId, 462);
      }
      // A struct type has to carry its name, since the kind alone would not tell one struct from
      // another.
      return code == kKindStruct ? CScriptType::MakeStruct(word) : CScriptType(code);
  }
}

// Collects the sizes from left to right and wraps the type in one vector for each suffix: "[2][3]"
// after an int gives dims {2, 3} and a vector of vectors of int. Without a suffix both stay
// unchanged.
void CScriptCompiler::ParseArrayDims(CTokenizer& tokens, CScriptType& type, CArrayDims& dims) {
  std::int64_t elements = 1;
  while (SkipOperator(tokens, "[")) {
    // Remains -1 for an open "[]", which ParseFunctionParameters relies on to tell open suffixes
    // from sized ones.
    std::int32_t size = -1;
    std::string text;
    if (tokens.PeekToken(text) == kTokenInteger) {
      tokens.SkipToken();
      // A number too large for 32 bits, such as 3000000000, is reported by from_chars and refused
      // instead of being cut.
      if (std::from_chars(text.data(), text.data() + text.size(), size).ec != std::errc()) {
        RaiseSintaxError(kCompilerFileId, kArraySizeLine);
      }
      // Sizes are allocated when the declaration is made: a few large ones could ask for any amount of memory.
      elements *= size;
      // The limit covers the product of the sizes: [256][256] is 65536 and passes, [256][257] is
      // 65792 and does not. Testing after each factor matters, because a product checked only
      // after the loop could overflow first.
      if (elements > kMaxArrayElements) {
        RaiseSintaxError(kCompilerFileId, kArraySizeLine);
      }
    }
    // Something other than an integer inside the brackets was only peeked, so it is still the next
    // token here and fails the test for "]".
    if (tokens.ExpectOperator("]") != kLexOk || dims.size() >= kMaxArrayDims) {
      RaiseSintaxError(kCompilerFileId, kArraySizeLine);
    }
    dims.push_back(size);
  }
  for (std::size_t i = 0; i < dims.size(); ++i) {
    CScriptType vector(kKindVector);
    vector.AddElementType(type);
    type = std::move(vector);
  }
}

// Starts at the class name. The class is stored before its body is read, and currentClass_ points
// to it until the closing brace; methods, functions and variables go into separate tables of the
// same object.
void CScriptCompiler::ParseClassDeclaration(CTokenizer& tokens) {
  std::string name;
  if (tokens.ReadIdentifier(name) != kLexOk) {
    RaiseSintaxError(kCompilerFileId, 801);
  }
  const auto place = FreePlaceFor(module_->GetClasses(), name, kCompilerFileId, 803);
  if (tokens.ExpectOperator("{") != kLexOk) {
    RaiseSintaxError(kCompilerFileId, 807);
  }
  auto created = std::make_unique<CCompiledClass>();
  // Taken before the pointer is moved into the table; the object itself stays where it is, so the
  // reference remains valid.
  CCompiledClass& definition = *created;
  module_->GetClasses().emplace_hint(place, name, std::move(created));
  currentClass_ = &definition;
  // The order fixes the error lines: the index is added to 853, so "motion" reports 853 and
  // "select", at index 8, reports 861. A word inserted in the middle would shift the lines after
  // it.
  static const std::string_view kRefused[] = {"motion", "class", "struct", "style", "if",
                                              "while",  "for",   "call",   "select"};
  std::string text;
  for (;;) {
    const int kind = tokens.NextToken(text);
    if (kind == kLexEnd) {
      RaiseSintaxError(kCompilerFileId, 821);
    }
    if (IsLexError(kind)) {
      RaiseSintaxError(kCompilerFileId, 825);
    }
    if (kind == kTokenOperator) {
      if (text == "}") {
        break;
      }
      RaiseSintaxError(kCompilerFileId, 832);
    }
    if (kind != kTokenIdentifier) {
      RaiseSintaxError(kCompilerFileId, 873);
    }
    if (text == "method") {
      std::string methodName;
      // Only peeked, because ParseMotionDeclaration reads the name itself.
      if (tokens.PeekToken(methodName) != kTokenIdentifier) {
        RaiseSintaxError(kCompilerFileId, 841);
      }
      const int saved = mode_;
      // A method named like its class is the constructor. ParseMotionDeclaration does not set the
      // mode, so it has to be set here and put back afterwards for the members that follow.
      mode_ = methodName == name ? kModeConstructor : kModeMethod;
      ParseMotionDeclaration(tokens, definition, true);
      mode_ = saved;
      continue;
    }
    if (text == "function") {
      ParseFunctionDeclaration(tokens, definition);
      continue;
    }
    for (std::size_t i = 0; i < std::size(kRefused); ++i) {
      if (text == kRefused[i]) {
        RaiseSintaxError(kCompilerFileId, 853 + static_cast<int>(i));
      }
    }
    const CScriptType type = ParseTypeSpec(tokens, text, false);
    if (type.GetKind() == kKindNone) {
      RaiseSintaxError(kCompilerFileId, 868);
    }
    DeclareStaticVariable(tokens, type, definition.GetMembers(), module_);
  }
  currentClass_ = nullptr;
}

// Reads an optional base, stores the struct and then reads its body. Unlike a class body, this one
// has no branch for "method": it takes functions and variables only.
void CScriptCompiler::ParseStructDeclaration(CTokenizer& tokens) {
  std::string name;
  if (tokens.ReadIdentifier(name) != kLexOk) {
    RaiseSintaxError(kCompilerFileId, 900);
  }
  // Nothing is added to the structs before the new one: the place found here stays good.
  const auto place = FreePlaceFor(module_->GetStructs(), name, kCompilerFileId, 902);
  std::unique_ptr<CCompiledClass> created;
  if (SkipOperator(tokens, ":")) {
    std::string baseName;
    if (tokens.ReadIdentifier(baseName) != kLexOk) {
      RaiseSintaxError(kCompilerFileId, 919);
    }
    // The new struct is not stored yet, so it cannot name itself as its base.
    const CCompiledClass* base = module_->FindStruct(baseName);
    if (base == nullptr) {
      RaiseSintaxError(kCompilerFileId, 922);
    }
    // Inheritance works by copying: the new struct starts as a copy of the base, and its own
    // members are added to that copy.
    created = std::make_unique<CCompiledClass>(*base);
  } else {
    created = std::make_unique<CCompiledClass>();
  }
  CCompiledClass& definition = *created;
  // Stored before the body is read, so that type names inside it can already refer to this struct.
  module_->GetStructs().emplace_hint(place, name, std::move(created));
  currentStruct_ = &definition;
  if (tokens.ExpectOperator("{") != kLexOk) {
    RaiseSintaxError(kCompilerFileId, 929);
  }
  std::string text;
  for (;;) {
    const int kind = tokens.NextToken(text);
    if (kind == kLexEnd) {
      RaiseSintaxError(kCompilerFileId, 938);
    }
    if (IsLexError(kind)) {
      RaiseSintaxError(kCompilerFileId, 942);
    }
    if (kind == kTokenOperator) {
      if (text == "}") {
        break;
      }
      RaiseSintaxError(kCompilerFileId, 949);
    }
    if (kind != kTokenIdentifier) {
      RaiseSintaxError(kCompilerFileId, 968);
    }
    if (text == "function") {
      ParseFunctionDeclaration(tokens, definition);
      continue;
    }
    const CScriptType type = ParseTypeSpec(tokens, text, false);
    if (type.GetKind() == kKindNone) {
      RaiseSintaxError(kCompilerFileId, 963);
    }
    DeclareStaticVariable(tokens, type, definition.GetMembers(), module_);
  }
  currentStruct_ = nullptr;
}

// Compiles a motion or method into a block framed by an opening and a closing call scope. The mode
// is the caller's business, and the block is already in the motion table while its body is parsed.
void CScriptCompiler::ParseMotionDeclaration(CTokenizer& tokens, CCompiledClass& target, bool /*method*/) {
  std::string name;
  if (tokens.ReadIdentifier(name) != kLexOk) {
    RaiseSintaxError(kCompilerFileId, 1013);
  }
  CCompiledBlock& block = StoreNewBlock(target.GetMotions(), name, 1015);
  blockName_ = name;
  // Opened before the parameters, which are declared in this level and stay visible to the whole
  // body until PopLevel.
  variables_.PushLevel();
  block.AppendStatement(Scope(CScopeAction::kOpenCall, 0));
  ParseMotionParameters(tokens, block);
  if (tokens.ExpectOperator("{") != kLexOk) {
    RaiseSintaxError(kCompilerFileId, 1031);
  }
  // These members are shared by all blocks the compiler parses, so what the previous block left in
  // them must be cleared first.
  blockDepth_ = 0;
  passCounter_ = 0;
  passPending_ = false;
  ParseCompoundBlock(tokens, block);
  // A pass that begins at the very end has no statements to hold, so its opening is dropped. This
  // has to happen before the closing statements are appended, while it is still the last action.
  if (const CAction* last = block.GetLastAction(); last != nullptr && last->GetTypeCode() == kActionPassBegin) {
    block.RemoveLastStatement();
  }
  block.AppendStatement(Scope(CScopeAction::kCloseCall, 0));
  // Both closing statements are appended before the length test, so they count towards the limit,
  // which itself is still allowed.
  block.AppendStatement(std::make_unique<CReturnAction>());
  // The program counter addresses a label's statements with 16 bits.
  if (static_cast<std::size_t>(block.GetStatementCount()) > CHandlerRef::kMaxLabelStatements) {
    RaiseSintaxError(kCompilerFileId, kLabelTooLongLine);
  }
  variables_.PopLevel();
  blockName_.clear();
}

// Reads the type, the "$" and the name of one parameter; array suffixes and defaults are left to
// the caller. The type name is only peeked first, so ParseTypeSpec is told to consume it.
void CScriptCompiler::ParseParameterHead(CTokenizer& tokens, const ParameterLines& lines, CScriptType& type,
                                         std::string& name) {
  std::string typeName;
  const int kind = tokens.PeekToken(typeName);
  if (IsLexError(kind)) {
    RaiseSintaxError(kArgumentFileId, lines.lexical);
  }
  if (kind != kTokenIdentifier) {
    RaiseSintaxError(kArgumentFileId, lines.notWord);
  }
  // "void" is a known type name and would pass the kKindNone test below, so it has to be refused
  // separately.
  if (typeName == "void") {
    RaiseSintaxError(kArgumentFileId, lines.isVoid);
  }
  type = ParseTypeSpec(tokens, typeName, true);
  if (type.GetKind() == kKindNone) {
    RaiseSintaxError(kArgumentFileId, lines.noType);
  }
  if (tokens.ExpectOperator("$") != kLexOk) {
    RaiseSintaxError(kArgumentFileId, lines.dollar);
  }
  if (tokens.ReadIdentifier(name) != kLexOk) {
    RaiseSintaxError(kArgumentFileId, lines.name);
  }
}

void CScriptCompiler::ParseMotionParameters(CTokenizer& tokens, CCompiledBlock& block) {
  static const ParameterLines kLines{474, 476, 479, 481, 485, 490};
  try {
    if (tokens.ExpectOperator("(") != kLexOk) {
      RaiseSintaxError(kArgumentFileId, 447);
    }
    if (SkipOperator(tokens, ")")) {
      return;
    }
    for (;;) {
      CScriptType type;
      std::string name;
      ParseParameterHead(tokens, kLines, type, name);
      CArrayDims dims;
      ParseArrayDims(tokens, type, dims);
      CScriptTypedValue value(type);
      if (SkipOperator(tokens, "=")) {
        ParseInitializer(tokens, value);
        // The initializer may bring a value of another type, so it is compared with the declared
        // type before the parameter is stored.
        if (!CScriptType::Accepts(type, value.GetValue().GetType())) {
          RaiseSintaxError(kArgumentFileId, 506);
        }
      } else {
        // Without an initializer the declared sizes create the elements, so that "int $a[3]" does
        // not start out empty.
        AllocateArrayDims(dims, value.GetValue());
      }
      // Applied after both branches, since an initializer chooses its own number of elements and
      // could disagree with the declared sizes.
      if (!CheckArrayDims(dims, value.GetValue())) {
        RaiseSintaxError(kArgumentFileId, 526);
      }
      variables_.Declare(name, value);
      block.AppendParameter(name, value);
      if (EndOfParameters(tokens, 548, 552)) {
        return;
      }
    }
  } catch (const CException&) {
    RaiseSintaxError(kArgumentFileId, 566);
  }
}

void CScriptCompiler::ParseFunctionParameters(CTokenizer& tokens, CCompiledBlock& block) {
  static const ParameterLines kLines{603, 605, 608, 610, 614, 619};
  try {
    if (tokens.ExpectOperator("(") != kLexOk) {
      RaiseSintaxError(kArgumentFileId, 576);
    }
    std::string next;
    if (IsLexError(tokens.PeekToken(next))) {
      RaiseSintaxError(kArgumentFileId, 582);
    }
    if (SkipOperator(tokens, ")")) {
      return;
    }
    for (;;) {
      CScriptType type;
      std::string name;
      ParseParameterHead(tokens, kLines, type, name);
      CArrayDims dims;
      ParseArrayDims(tokens, type, dims);
      for (std::int32_t size : dims) {
        // An open "[]" was recorded as -1 and passes; "[3]" is refused, as is "[0]".
        if (size >= 0) {
          RaiseSintaxError(kArgumentFileId, 632);
        }
      }
      const CScriptTypedValue value(type);
      variables_.Declare(name, value);
      block.AppendParameter(name, value);
      if (EndOfParameters(tokens, 656, 660)) {
        return;
      }
    }
  } catch (const CException&) {
    RaiseSintaxError(kArgumentFileId, 674);
  }
}

// Reads the return type, name, parameters and body, then compares the return statements found with
// the declared type. Functions have a table of their own, so a name clashes only with another
// function of the same target.
void CScriptCompiler::ParseFunctionDeclaration(CTokenizer& tokens, CCompiledClass& target) {
  std::string typeName;
  if (tokens.ReadIdentifier(typeName) != kLexOk) {
    RaiseSintaxError(kCompilerFileId, 1065);
  }
  const CScriptType type = ParseTypeSpec(tokens, typeName, false);
  if (type.GetKind() == kKindNone) {
    RaiseSintaxError(kCompilerFileId, 1068);
  }
  std::string name;
  if (tokens.ReadIdentifier(name) != kLexOk) {
    RaiseSintaxError(kCompilerFileId, 1074);
  }
  CCompiledBlock& block = StoreNewBlock(target.GetFunctions(), name, 1076);
  block.SetReturnType(type);
  variables_.PushLevel();
  block.AppendStatement(Scope(CScopeAction::kOpenCall, 0));
  ParseFunctionParameters(tokens, block);
  if (tokens.ExpectOperator("{") != kLexOk) {
    RaiseSintaxError(kCompilerFileId, 1103);
  }
  // A function may stand inside a class or struct, so the surrounding mode and return type are
  // saved and restored at the end. They change only after the parameters have been read.
  const int savedMode = mode_;
  const CScriptType savedReturn = returnType_;
  mode_ = kModeFunction;
  returnType_ = type;
  blockDepth_ = 0;
  passCounter_ = 0;
  passPending_ = false;
  ParseCompoundBlock(tokens, block);
  bool returnsValue = false;
  bool returnsNothing = false;
  // Asks only whether each form of return occurs somewhere in the block, not whether every path
  // reaches one.
  for (const std::unique_ptr<CStatement>& statement : block.GetStatements()) {
    const int code = statement->GetAction()->GetTypeCode();
    returnsValue = returnsValue || code == kActionReturnValue;
    returnsNothing = returnsNothing || code == kActionFunctionReturn;
  }
  // A void function with a value return reports 1133. Another type reports 1138 if no return gives
  // a value, and 1140 if one does but a bare return occurs too.
  if (type.GetKind() == kKindVoid) {
    if (returnsValue) {
      RaiseSintaxError(kCompilerFileId, 1133);
    }
  } else if (!returnsValue) {
    RaiseSintaxError(kCompilerFileId, 1138);
  } else if (returnsNothing) {
    RaiseSintaxError(kCompilerFileId, 1140);
  }
  // Appended after the scan, so the check sees only what the body produced. It ends a call whose
  // body runs to its last statement.
  block.AppendStatement(std::make_unique<CReturnFromLabelAction>());
  variables_.PopLevel();
  mode_ = savedMode;
  returnType_ = savedReturn;
}
