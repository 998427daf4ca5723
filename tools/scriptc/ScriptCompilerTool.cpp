// scriptc: compiles an engine script as the game does and lists what the compiler made of it.
//
//   scriptc [--adv] [--level N] <data-folder> <script>
//
// The data folder stands where the program folder stands; the script path is relative to it. Scripts are read
// only from the packs of their folders (the text, else its ".tkn" token file), through the shared module cache,
// at the language level a stage compiles with (700 unless --level says otherwise), after the game's definition
// files (text styles, fonts, balloon paddings, share declarations). Each module loaded is listed
// with its use count in the cache: version, aliases, global variables, structs, classes, motions and functions,
// and every body as "index: type-code category target fields". An error prints the cascade of boxes the game
// would show (title, text, support code) on stderr and ends the run with status 1; a wrong command line with 2.
//
// --adv compiles as the system screens do: the game's dialect at level 600, over the game database and the class
// files when the folder has "VPSystem/FilePath.txt"; bodies are listed in the adventure form (hexadecimal codes
// of the adventure layer, class names).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/MessageBox.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "05-script/CVariableScope.h"
#include "05-script/IScriptModuleHost.h"
#include "13-stage/CCompiledModule.h"
#include "13-stage/CCompiledModuleSet.h"
#include "13-stage/CSharedModuleCache.h"
#include "13-stage/ShareVariables.h"
#include "14-compiler/ModuleListing.h"
#include "14-compiler/ScriptCompilerInstall.h"
#include "15-game/adventure/CAdvScriptParser.h"
#include "tools/ToolArguments.h"
#include "tools/ToolGameData.h"

namespace {

constexpr const char* kUsage = "usage: scriptc [--adv] [--level N] <data-folder> <script>\n";

// Every box goes to stderr as "<title>: <text>" with its lines joined; the default button answers.
class CToolBoxes final : public platform::IMessageBoxSink {
 public:
  int Show(const platform::BoxRequest& request) override {
    ++count_;
    std::string text = platform::Cp932ToUtf8(request.text);
    for (char& c : text) {
      c = c == '\n' ? ' ' : c;
    }
    std::fprintf(stderr, "%s: %s\n", platform::Cp932ToUtf8(request.title).c_str(), text.c_str());
    return platform::DefaultAnswer(request.style);
  }
  int GetCount() const { return count_; }

 private:
  int count_ = 0;
};

// What a stage's variable chain ends with: the engine's share variables.
class CShareVariableScope final : public CVariableScope {
 public:
  CScriptTypedValue* ResolveVariable(const CQualifiedName&) override { return nullptr; }
  const IScriptClass* FindClass(std::string_view) override { return nullptr; }
  CScriptTypedValue* ResolveVariableOuter(const CQualifiedName& name) override {
    IShareVariables* share = GetShareVariables();
    return share != nullptr ? share->Find(name) : nullptr;
  }
};

// The stage's side of loading: modules go into one set, shared through the cache, compiled at the tool's level
// with the share variables around them.
class CToolHost final : public IScriptModuleHost {
 public:
  CToolHost(int level, ScriptCompilerMaker maker) {
    options_.shared = true;
    options_.level = level;
    options_.outerVariables = &shareScope_;
    options_.makeCompiler = std::move(maker);
  }
  ~CToolHost() override { set_.Clear(); }
  CToolHost(const CToolHost&) = delete;
  CToolHost& operator=(const CToolHost&) = delete;

  void LoadModule(const CPath& path) override { LoadScriptModule(set_, path, this, options_); }
  CScriptModuleSet* GetModuleSet() override { return &set_; }
  CCompiledModuleSet& GetSet() { return set_; }

 private:
  CShareVariableScope shareScope_;
  CModuleLoadOptions options_;
  CCompiledModuleSet set_;
};

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int level = 700;
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  bool adventure = false;
  if (!args.empty() && args[0] == "--adv") {
    adventure = true;
    level = 600;
    args.erase(args.begin());
  }
  if (args.size() >= 2 && args[0] == "--level") {
    char* end = nullptr;
    const long value = std::strtol(args[1].c_str(), &end, 10);
    if (end == args[1].c_str() || *end != '\0' || value < 0 || value > 100000) {
      return Usage();
    }
    level = static_cast<int>(value);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) {
    return Usage();
  }
  const std::optional<std::string> engineFolder = FolderArgument("scriptc", args[0]);
  if (!engineFolder) {
    return 2;
  }
  SetBaseDirectory(*engineFolder);
  InstallScriptCompiler();

  CToolBoxes boxes;
  platform::IMessageBoxSink* previous = platform::SetMessageBoxSink(&boxes);
  int status = 0;
  {
    ScriptCompilerMaker maker;
    if (adventure) {
      maker = [](CVariableScope* variables, CFunctionScope* functions, IScriptModuleHost* moduleHost,
                 int compileLevel) -> std::unique_ptr<CScriptCompiler> {
        return std::make_unique<CAdvScriptParser>(variables, functions, moduleHost, compileLevel);
      };
      SetClassScriptCompilerMaker(maker);
    }
    CToolHost host(level, maker);
    const CPath script(platform::Utf8ToCp932(args[1]));
    try {
      LoadToolDefinitions();
      if (adventure) {
        LoadToolGameData();
      }
      host.LoadModule(script);
    } catch (const CException&) {
      status = 1;
    }
    if (boxes.GetCount() > 0) {
      status = 1;
    }
    if (status == 0) {
      CSharedModuleCache& cache = host.GetSet().GetCache();
      std::vector<const CCompiledModule*> modules{host.GetSet().FindCompiled(script)};
      for (const CCompiledModule* module : host.GetSet().GetModules()) {
        if (module != modules.front()) {
          modules.push_back(module);
        }
      }
      for (const CCompiledModule* module : modules) {
        std::printf("module %s uses %d\n", platform::Cp932ToUtf8(module->GetPath().GetRelativePath()).c_str(),
                    cache.GetUseCount(module->GetPath().GetLowerPath()));
        const ListingForm form = adventure ? ListingForm::kAdventure : ListingForm::kEngine;
        std::fputs(platform::Cp932ToUtf8(ListModule(*module, form)).c_str(), stdout);
      }
    }
  }
  GetSharedModuleCache().Purge();
  if (adventure) {
    GetGameDatabase().Reset();
    GetClassRegistry().Clear();
  }
  platform::SetMessageBoxSink(previous);
  return status;
}
