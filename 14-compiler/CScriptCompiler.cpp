/*
 * Drives the compiling of one script source into a module: it sets up the compiler's state,
 * fetches the text or token form and walks the top level, handing each declaration to its parser.
 * Compile and CompileTokens run BeginFile first, because the parsers share the folders, mode and
 * scope it sets. An include leads from its directive back into LoadAndParse with the same module,
 * while openFiles_ tracks the chain of files being read. An exception from parsing a file is
 * caught there and raised again as a script error.
 */
#include "14-compiler/CScriptCompiler.h"

#include <algorithm>
#include <charconv>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/PathText.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/ScriptLexer.h"
#include "02-base/text/TokenList.h"
#include "02-base/text/TokenSetFile.h"
#include "02-base/text/Tokenizer.h"
#include "05-script/IScriptModuleHost.h"
#include "13-stage/CCompiledBlock.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/CompilerErrors.h"

CScriptCompiler::CScriptCompiler(CVariableScope* outerVariables, CFunctionScope* outerFunctions,
                                 IScriptModuleHost* host, int level)
    : level_(level),
      host_(host),
      outerVariables_(outerVariables),
      outerFunctions_(outerFunctions),
      env_(this, this),
      returnType_(kKindVoid) {}

CScriptCompiler::~CScriptCompiler() = default;

namespace {
// The script hosts hand the compiler their own module and block types; anything else is a fault of the program.
constexpr int kCompilerCompileModuleLine = 60;
constexpr int kCompilerCompileCommandLine = 2075;
}  // namespace

void CScriptCompiler::CompileModule(const CPath& path, CScriptModule& module, bool passMarkers) {
  // The pointer cast gives null for a foreign module type, which ends as an internal error before
  // any compiler state has changed.
  auto* compiled = dynamic_cast<CCompiledModule*>(&module);
  if (compiled == nullptr) {
    RaiseInternalError(kCompilerFileId, kCompilerCompileModuleLine);
  }
  Compile(path, *compiled, passMarkers);
}

void CScriptCompiler::CompileCommandInto(const CScriptCommand& command, const CScriptSourceRef& source,
                                         CScriptModule& module, CStatementBlock& block) {
  auto* compiledModule = dynamic_cast<CCompiledModule*>(&module);
  auto* compiledBlock = dynamic_cast<CCompiledBlock*>(&block);
  if (compiledModule == nullptr || compiledBlock == nullptr) {
    RaiseInternalError(kCompilerFileId, kCompilerCompileCommandLine);
  }
  CompileCommand(command, source, *compiledModule, *compiledBlock);
}

void CScriptCompiler::BeginFile(const CPath& path, CCompiledModule& module, bool passMarkers) {
  sourcePath_ = path;
  currentFile_ = path;
  passMarkers_ = passMarkers;
  // Both folders start at the file's own directory; a base_path directive later moves only
  // basePathFolder_. This must be set before the text styles receive it in the last step.
  baseFolder_ = path.GetDirectory() + "\\";
  basePathFolder_ = baseFolder_;
  module_ = &module;
  currentClass_ = nullptr;
  currentStruct_ = nullptr;
  mode_ = kModeTop;
  versionSeen_ = false;
  loopDepth_ = 0;
  version_ = CCompiledModule::kDefaultVersion;
  variables_.Clear();
  module.GetTextStyles().SetBaseFolder(baseFolder_);
}

void CScriptCompiler::Compile(const CPath& path, CCompiledModule& module, bool passMarkers) {
  if (path.GetText().empty()) {
    RaiseInternalError(kCompilerFileId, 70);
  }
  BeginFile(path, module, passMarkers);
  // No rebase is needed, as BeginFile has already set the folders to this file's directory.
  LoadAndParse(path, module, false);
}

void CScriptCompiler::CompileTokens(CTokenizer& tokens, const CPath& path, CCompiledModule& module, bool passMarkers) {
  BeginFile(path, module, passMarkers);
  // The source counts as open under its lower-case path, so an include leading back to it is
  // refused as it is for a file read from a pack.
  openFiles_.assign(1, path.GetLowerPath());
  try {
    ParseTopLevel(tokens);
  } catch (const CException&) {
    openFiles_.clear();
    RaiseScriptError(kCompilerFileId, 166);
  }
  openFiles_.clear();
}

// BeginFile is not run: mode, variables and pass markers are not reset, and the folder comes from
// the caller instead of the path. A failure ends as an internal error, not a script error.
void CScriptCompiler::CompileClass(CTokenizer& tokens, CCompiledModule& module, const CPath& path,
                                   const std::string& folder) {
  sourcePath_ = path;
  currentFile_ = path;
  baseFolder_ = folder;
  basePathFolder_ = folder;
  module_ = &module;
  version_ = CCompiledModule::kDefaultVersion;
  try {
    ParseClassDeclaration(tokens);
  } catch (const CException&) {
    RaiseInternalError(kCompilerFileId, 368);
  }
}

void CScriptCompiler::LoadAndParse(const CPath& path, CCompiledModule& module, bool rebase) {
  module_ = &module;
  const std::string savedBase = baseFolder_;
  const std::string savedBasePath = basePathFolder_;
  if (rebase) {
    baseFolder_ = path.GetDirectory() + "\\";
    basePathFolder_ = baseFolder_;
  }
  // Only the pack of the file's folder is read: the text when the pack holds it, else its token file.
  std::vector<std::uint8_t> bytes;
  std::string text;
  CTokenList tokenList;
  bool fromText = false;
  // Zero means found. Otherwise "a/b.txt" is looked for as "a/b.tkn", so the text wins when the
  // pack holds both.
  if (!path.GetText().empty() && FindPackedFile(path) == 0) {
    if (const int result = LoadFile(path, bytes, false); result != 0) {
      ReportLoadError(kCompilerFileId, 132, static_cast<std::uint32_t>(result));
      baseFolder_ = savedBase;
      basePathFolder_ = savedBasePath;
      return;
    }
    text.assign(bytes.begin(), bytes.end());
    fromText = true;
  } else {
    const CPath tokenPath(path.GetDirectory() + "/" + RemoveExtension(path.GetFileName()) + ".tkn");
    if (const int found = FindPackedFile(tokenPath); found != 0) {
      ReportLoadError(kCompilerFileId, 150, static_cast<std::uint32_t>(found) | 0x40000000u);
      baseFolder_ = savedBase;
      basePathFolder_ = savedBasePath;
      return;
    }
    // Starts as unreadable so that a failed load, which never reaches ReadTokenSet, shares the
    // report below with an exception.
    int result = kTokenSetUnreadable;
    try {
      if (LoadFile(tokenPath, bytes, false) == 0) {
        CBinaryStream stream(false, &bytes);
        stream.SetFile(&tokenPath);
        std::vector<CToken> tokens;
        result = ReadTokenSet(stream, tokens);
        tokenList.SetTokens(std::move(tokens));
      }
    } catch (const CException&) {
      result = kTokenSetUnreadable;
    }
    if (result != kTokenSetOk) {
      ReportLoadError(kCompilerFileId, 146, static_cast<std::uint32_t>(result));
      baseFolder_ = savedBase;
      basePathFolder_ = savedBasePath;
      return;
    }
  }

  // Listed only while it is being parsed and removed on both ways out, so a file may be included
  // twice in a row but not inside itself.
  openFiles_.push_back(path.GetLowerPath());
  try {
    if (fromText) {
      CScriptLexer lexer(text, true);
      ParseTopLevel(lexer);
    } else {
      ParseTopLevel(tokenList);
    }
  } catch (const CException&) {
    openFiles_.pop_back();
    RaiseScriptError(kCompilerFileId, 166);
  }
  openFiles_.pop_back();
  // Without rebase nothing is put back, so a base_path directive in an included file stays in
  // force for the file that included it.
  if (rebase) {
    baseFolder_ = savedBase;
    basePathFolder_ = savedBasePath;
  }
}

void CScriptCompiler::ParseTopLevel(CTokenizer& tokens) {
  std::string text;
  for (;;) {
    const int kind = tokens.NextToken(text);
    if (kind == kLexEnd) {
      return;
    }
    if (IsLexError(kind)) {
      RaiseSintaxError(kCompilerFileId, 566);
    }
    if (kind == kTokenOperator) {
      if (text != "#") {
        RaiseSintaxError(kCompilerFileId, 573);
      }
      ParseDirective(tokens);
      continue;
    }
    if (kind != kTokenIdentifier) {
      RaiseSintaxError(kCompilerFileId, 610);
    }
    if (text == "motion" || text == "unpass") {
      if (text == "unpass") {
        std::string word;
        if (tokens.NextToken(word) != kTokenIdentifier || word != "motion") {
          RaiseSintaxError(kCompilerFileId, 588);
        }
      }
      const int saved = mode_;
      // "unpass" reads its second word into a variable of its own, so text still tells the two
      // motion forms apart here.
      mode_ = text == "motion" ? kModeMotion : kModeUnpassMotion;
      ParseMotionDeclaration(tokens, module_->GetScope(), false);
      mode_ = saved;
    } else if (text == "class") {
      ParseClassDeclaration(tokens);
    } else if (text == "struct") {
      ParseStructDeclaration(tokens);
    } else if (text == "function") {
      ParseFunctionDeclaration(tokens, module_->GetScope());
    } else if (text == "style") {
      module_->GetTextStyles().ParseStyle(tokens);
    } else {
      // The keywords are ruled out by now, so the word must name a type; it was read already,
      // hence no consuming.
      const CScriptType type = ParseTypeSpec(tokens, text, false);
      if (type.GetKind() == kKindNone) {
        RaiseSintaxError(kCompilerFileId, 605);
      }
      DeclareStaticVariable(tokens, type, module_->GetScope().GetMembers(), module_);
    }
  }
}

void CScriptCompiler::ParseDirective(CTokenizer& tokens) {
  std::string name;
  if (IsLexError(tokens.ReadIdentifier(name))) {
    RaiseSintaxError(kCompilerFileId, 623);
  }
  if (name == "include") {
    ParseInclude(tokens, false);
  } else if (name == "embed" || name == "local_include") {
    // From level 600 a plain include already moves the folders to the included file, so these
    // forms are refused; below it only they do so.
    if (level_ >= 600) {
      RaiseSintaxError(kCompilerFileId, 644);
    }
    ParseInclude(tokens, true);
  } else if (name == "base_path") {
    std::string folder;
    const int result = tokens.ReadString(folder);
    if (result == kLexBadLiteral) {
      RaiseSintaxError(kCompilerFileId, 672);
    }
    if (IsLexError(result)) {
      RaiseSintaxError(kCompilerFileId, 674);
    }
    // Combined with the base folder, not the previous base path, so a second directive replaces
    // the first: "a" then "b" gives b under the base folder, not a/b.
    basePathFolder_ = CombinePath(baseFolder_, folder);
  } else if (name == "define") {
    RaiseSintaxError(kCompilerFileId, 679);
  } else if (name == "undef") {
    RaiseSintaxError(kCompilerFileId, 683);
  } else if (name == "module") {
    ParseModuleDirective(tokens);
  } else if (name == "version") {
    ParseVersionDirective(tokens);
  } else if (name == "base_instruction") {
    ParseBaseInstruction(tokens);
  } else {
    RaiseSintaxError(kCompilerFileId, 787);
  }
}

void CScriptCompiler::ParseInclude(CTokenizer& tokens, bool embed) {
  const CPath path = ReadPathToken(tokens);
  // A file that includes itself, directly or through others, would be read without end.
  if (std::find(openFiles_.begin(), openFiles_.end(), path.GetLowerPath()) != openFiles_.end()) {
    RaiseSintaxError(kCompilerFileId, kIncludeCycleLine);
  }
  const CPath savedFile = currentFile_;
  // currentFile_ follows the include, while sourcePath_ keeps naming the file that compiling began
  // with.
  currentFile_ = path;
  LoadAndParse(path, *module_, embed || level_ >= 600);
  currentFile_ = savedFile;
}

void CScriptCompiler::ParseModuleDirective(CTokenizer& tokens) {
  std::string alias;
  if (IsLexError(tokens.ReadIdentifier(alias))) {
    RaiseSintaxError(kCompilerFileId, 691);
  }
  if (tokens.ExpectOperator(",") != kLexOk) {
    RaiseSintaxError(kCompilerFileId, 694);
  }
  const CPath path = ReadPathToken(tokens);
  // A repeated alias is an error even for the same path, and is refused before the host is asked
  // to load anything.
  if (module_->GetAliases().contains(alias)) {
    RaiseSintaxError(kCompilerFileId, 701);
  }
  module_->GetAliases().emplace(alias, path);
  // Without a host the alias is only recorded.
  if (host_ != nullptr) {
    host_->LoadModule(path);
  }
}

void CScriptCompiler::ParseVersionDirective(CTokenizer& tokens) {
  // The flag is cleared in BeginFile alone, so a file and its includes share a single version
  // directive.
  if (versionSeen_) {
    RaiseSintaxError(kCompilerFileId, 710);
  }
  versionSeen_ = true;
  std::string digits;
  std::int32_t value = 0;
  // The conversion also catches numbers too large for the type: 3000000000 does not fit 32 signed
  // bits and fails as out of range.
  if (IsLexError(tokens.ReadInteger(digits)) ||
      std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc()) {
    RaiseSintaxError(kCompilerFileId, 717);
  }
  version_ = value;
  module_->SetVersion(value);
}
