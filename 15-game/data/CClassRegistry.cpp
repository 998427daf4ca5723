/*
 * Reads class-definition text into maps of visual classes, and compiles the script classes met on
 * the way into one module per top file. Load registers that module and resets the folders and
 * element defaults, then ParseFile picks the grammar by file kind; an include re-enters ParseFile
 * with the same CFileState. The folders and defaults are members that the parse steps share, so
 * one load must finish before another starts. Parse errors travel outward as exceptions, each file
 * level reporting its own script error. The Find methods only look up what the loads left behind.
 */
#include "15-game/data/CClassRegistry.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/PathText.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/text/ScriptLexer.h"
#include "05-script/ScriptLiteral.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/CScriptCompiler.h"
#include "15-game/data/readers/DefinitionReader.h"
#include "15-game/data/readers/GameDataErrors.h"

namespace {

// The parsers test this before they call ParseElement, so a kind missing here is rejected as a
// syntax error.
bool IsElementKind(const std::string& kind) {
  return kind == "image" || kind == "frame" || kind == "color" || kind == "object";
}

// The map keeps ownership; the pointer is good only until the entry or its map is cleared.
const CVisualClass* FindIn(const CClassRegistry::ClassMap& map, const std::string& name) {
  const auto found = map.find(name);
  return found == map.end() ? nullptr : found->second.get();
}

// Script classes compile at the language level of the screens.
constexpr int kClassScriptLevel = 600;

// A function-local static is built on first use, so a maker can be installed at any point of
// start-up. It starts empty, which ParseScriptClass takes as the engine's own compiler.
ScriptCompilerMaker& ClassCompilerMaker() {
  static ScriptCompilerMaker maker;
  return maker;
}

}  // namespace

void SetClassScriptCompilerMaker(ScriptCompilerMaker maker) { ClassCompilerMaker() = std::move(maker); }

CClassRegistry::CClassRegistry() = default;

CClassRegistry::~CClassRegistry() { Clear(); }

// The two folders keep their old values; Load sets both before it parses anything.
void CClassRegistry::Clear() {
  elementDefaults_.clear();
  backClasses_.clear();
  spriteClasses_.clear();
  charGroups_.clear();
  faceGroups_.clear();
  classScripts_.Clear();
}

void CClassRegistry::Load(const CPath& path, FileKind kind, const CClassCompileContext* context) {
  if (classScripts_.FindCompiled(path) != nullptr) {
    RaiseInternalError(kClassRegistryFileId, 74);
  }
  // Registered before parsing, because ParseScriptClass looks the module up by the top path and
  // raises a syntax error without it. It stays registered when the parse fails.
  classScripts_.Add(path, std::make_unique<CCompiledModule>(path), false);
  // Defaults don't carry over from one loaded file to the next. ParseInclude doesn't clear them,
  // so they do pass into an included file and back out.
  elementDefaults_.clear();
  fileFolder_ = GetFileFolder(path);
  baseFolder_ = fileFolder_;
  // Loaded outside the try, so a failure here doesn't lead to the script error below.
  const std::string text = LoadDefinitionText(path, kClassRegistryFileId, 80);
  CFileState file{path, kind, context, {path.GetLowerPath()}};
  try {
    CScriptLexer lexer(text, true);
    ParseFile(lexer, file);
  } catch (const CException&) {
    RaiseScriptError(kClassRegistryFileId, 86);
  }
}

// Included files come through here too and are read with the top file's kind, whatever they are.
void CClassRegistry::ParseFile(CTokenizer& tokens, CFileState& file) {
  if (file.kind == kCharFile || file.kind == kFaceFile) {
    ParseGroupFile(tokens, file);
  } else {
    ParseTopLevelFile(tokens, file);
  }
}

void CClassRegistry::ParseTopLevelFile(CTokenizer& tokens, CFileState& file) {
  ClassMap& target = file.kind == kBackFile ? backClasses_ : spriteClasses_;
  while (!tokens.IsEnd()) {
    std::string word;
    const int kind = tokens.NextToken(word);
    if (kind == kTokenOperator) {
      if (word != "#") {
        RaiseSintaxError(kClassRegistryFileId, 107);
      }
      ParseDirective(tokens, file);
      continue;
    }
    if (kind != kTokenIdentifier) {
      RaiseSintaxError(kClassRegistryFileId, 112);
    }
    // Tested before a name is read, because the class compiler takes over the token stream right
    // after this word.
    if (word == "class") {
      ParseScriptClass(tokens, file);
      continue;
    }
    std::string name;
    const int nameKind = tokens.NextToken(name);
    // A "*" in place of the name sets defaults: "image *" goes to SetElementDefaults, while "image
    // sky" goes to ParseElement with the name "sky".
    if (nameKind == kTokenOperator && name == "*") {
      SetElementDefaults(tokens, word);
    } else if (nameKind == kTokenIdentifier && IsElementKind(word)) {
      ParseElement(tokens, file, word, name, target);
    } else {
      RaiseSintaxError(kClassRegistryFileId, 124);
    }
  }
}

// Elements are accepted only inside a "char" block here, and the "*" form for defaults isn't part
// of this grammar.
void CClassRegistry::ParseGroupFile(CTokenizer& tokens, CFileState& file) {
  GroupMap& groups = file.kind == kCharFile ? charGroups_ : faceGroups_;
  while (!tokens.IsEnd()) {
    std::string word;
    const int kind = tokens.NextToken(word);
    if (kind == kTokenOperator && word == "#") {
      ParseDirective(tokens, file);
    } else if (kind == kTokenIdentifier && word == "char") {
      ParseGroupBlock(tokens, file, groups);
    } else if (kind == kTokenIdentifier && word == "class") {
      ParseScriptClass(tokens, file);
    } else {
      RaiseSintaxError(kClassRegistryFileId, 140);
    }
  }
}

void CClassRegistry::ParseGroupBlock(CTokenizer& tokens, CFileState& file, GroupMap& groups) {
  std::string group;
  // A group can't be reopened: its whole content must stand in one block, also across the files
  // read into the same map.
  if (tokens.ReadIdentifier(group) != kLexOk || groups.count(group) != 0) {
    RaiseSintaxError(kClassRegistryFileId, 147);
  }
  if (tokens.ExpectOperator("{") != kLexOk) {
    RaiseSintaxError(kClassRegistryFileId, 150);
  }
  // Creates the group at once, so an empty block still leaves a group that exists but has no
  // classes.
  ClassMap& target = groups[group];
  // The end of the text closes the block too.
  while (!tokens.IsEnd()) {
    std::string kind;
    const int token = tokens.NextToken(kind);
    if (token == kTokenOperator && kind == "}") {
      return;
    }
    std::string name;
    // The order matters: the name token is read only once the kind has been accepted.
    if (token != kTokenIdentifier || !IsElementKind(kind) || tokens.NextToken(name) != kTokenIdentifier) {
      RaiseSintaxError(kClassRegistryFileId, 163);
    }
    ParseElement(tokens, file, kind, name, target);
  }
}

// The caller has already consumed the "#".
void CClassRegistry::ParseDirective(CTokenizer& tokens, CFileState& file) {
  std::string word;
  if (tokens.ReadIdentifier(word) != kLexOk) {
    RaiseSintaxError(kClassRegistryFileId, 171);
  }
  if (word == "include") {
    ParseInclude(tokens, file);
    return;
  }
  std::string folder;
  if (word != "base_path" || tokens.ReadString(folder) != kLexOk) {
    RaiseSintaxError(kClassRegistryFileId, 179);
  }
  // Combined with the file's folder, not the current base, so a second "base_path" replaces the
  // first instead of adding to it.
  baseFolder_ = CombinePath(fileFolder_, folder);
}

void CClassRegistry::ParseInclude(CTokenizer& tokens, CFileState& file) {
  std::string literal;
  if (tokens.ReadString(literal) != kLexOk) {
    RaiseSintaxError(kClassRegistryFileId, 187);
  }
  // Includes resolve against the including file's own folder; "base_path" has no effect on them.
  const CPath included(CombinePath(fileFolder_, literal));
  // A file that includes itself, directly or through others, would never end; nor would a chain without end.
  const std::string key = included.GetLowerPath();
  // The list also holds the top file, so with 16 includes open its size is 17 and the next one is
  // refused. Only files open now are compared, so one file may be included twice in a row.
  if (static_cast<int>(file.openFiles.size()) > kMaxIncludeDepth ||
      std::find(file.openFiles.begin(), file.openFiles.end(), key) != file.openFiles.end()) {
    RaiseSintaxError(kClassRegistryFileId, 194);
  }
  const std::string text = LoadDefinitionText(included, kClassRegistryFileId, 196);
  // Saved so that a "base_path" inside the included file ends with it and the includer's own
  // setting applies again.
  const std::string savedFileFolder = fileFolder_;
  const std::string savedBaseFolder = baseFolder_;
  fileFolder_ = GetFileFolder(included);
  baseFolder_ = fileFolder_;
  file.openFiles.push_back(key);
  try {
    CScriptLexer lexer(text, true);
    ParseFile(lexer, file);
  } catch (const CException&) {
    // An error skips the restoring below. That is harmless to later loads, since Load sets the
    // folders afresh and builds a new CFileState.
    RaiseScriptError(kClassRegistryFileId, 206);
  }
  file.openFiles.pop_back();
  fileFolder_ = savedFileFolder;
  baseFolder_ = savedBaseFolder;
}

void CClassRegistry::ParseScriptClass(CTokenizer& tokens, CFileState& file) {
  // Looked up by the top path, so a class written in an included file also lands in the top file's
  // module.
  CCompiledModule* module = classScripts_.FindCompiled(file.topPath);
  if (module == nullptr) {
    RaiseSintaxError(kClassRegistryFileId, 216);
  }
  CVariableScope* nameScope = file.context != nullptr ? file.context->nameScope : nullptr;
  CFunctionScope* functionCall = file.context != nullptr ? file.context->functionCall : nullptr;
  // Each class gets a new compiler. Without a compile context both scopes are passed as null.
  std::unique_ptr<CScriptCompiler> compiler =
      ClassCompilerMaker() ? ClassCompilerMaker()(nameScope, functionCall, nullptr, kClassScriptLevel)
                           : std::make_unique<CScriptCompiler>(nameScope, functionCall, nullptr, kClassScriptLevel);
  compiler->CompileClass(tokens, *module, file.topPath, baseFolder_);
}

// The outer catch turns any failure, including one from the literal parser, into a syntax error.
// The command may then hold the attributes read so far.
void ParseAttributeBlock(CTokenizer& tokens, const std::string& name, CScriptCommand& command) {
  command.SetName(name);
  command.DeleteArgs();
  try {
    if (tokens.ExpectOperator("{") != kLexOk) {
      RaiseSintaxError(kClassRegistryFileId, 229);
    }
    // Relies on a failed match leaving the token unread; otherwise the first attribute name would
    // be lost.
    if (tokens.ExpectOperator("}") == kLexOk) {
      return;
    }
    for (;;) {
      std::string attribute;
      if (tokens.ReadIdentifier(attribute) != kLexOk) {
        RaiseSintaxError(kClassRegistryFileId, 237);
      }
      if (tokens.ExpectOperator("=") != kLexOk) {
        RaiseSintaxError(kClassRegistryFileId, 240);
      }
      command.AddValue(std::move(attribute), ParseScriptLiteral(tokens, false, false));
      std::string next;
      // After "," the loop demands another name, so "{a = 1, b = 2}" passes while "{a = 1,}"
      // fails.
      if (tokens.NextToken(next) != kTokenOperator || (next != "," && next != "}")) {
        RaiseSintaxError(kClassRegistryFileId, 245);
      }
      if (next == "}") {
        return;
      }
    }
  } catch (const CException&) {
    RaiseSintaxError(kClassRegistryFileId, 252);
  }
}

// The first block of a kind is stored whole; later blocks of that kind are merged into the stored
// one.
void CClassRegistry::SetElementDefaults(CTokenizer& tokens, const std::string& kind) {
  CScriptCommand block;
  ParseAttributeBlock(tokens, kind, block);
  const auto found = elementDefaults_.find(kind);
  if (found == elementDefaults_.end()) {
    elementDefaults_.emplace(kind, std::move(block));
  } else {
    block.MergeInto(found->second);
  }
}

const CVisualClass* CClassRegistry::FindBackClass(const std::string& name) const { return FindIn(backClasses_, name); }

const CVisualClass* CClassRegistry::FindSpriteClass(const std::string& name) const {
  return FindIn(spriteClasses_, name);
}

// An unknown group and an unknown name within a known group both give null, so callers can't tell
// them apart.
const CVisualClass* CClassRegistry::FindClass(const std::string& group, const std::string& name) const {
  const auto found = charGroups_.find(group);
  return found == charGroups_.end() ? nullptr : FindIn(found->second, name);
}

const CVisualClass* CClassRegistry::FindFaceClass(const std::string& group, const std::string& name) const {
  const auto found = faceGroups_.find(group);
  return found == faceGroups_.end() ? nullptr : FindIn(found->second, name);
}

namespace {

// Constant initialization makes the slot and its row ready before any dynamic initializer runs,
// whatever the order of the source files.
constinit CGlobalSlot<CClassRegistry> gClassRegistry;

}  // namespace

constinit const CGlobalInit kClassRegistryGlobal = GlobalSlotInit<gClassRegistry>("CClassRegistry");

CClassRegistry& GetClassRegistry() { return gClassRegistry.Get(); }
