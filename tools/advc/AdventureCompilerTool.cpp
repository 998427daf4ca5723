// advc: compiles an adventure script as the adventure view does and lists what the compiler made of it.
//
//   advc [--no-sound] [--tables] <data-folder> <script>
//
// The data folder stands where the program folder stands; the script path is relative to it. The game database and
// the class files it names are loaded first as the game loads them, when the folder has "VPSystem/FilePath.txt";
// scripts are read from disk or from the packs of their folders, definition files from the packs. Expressions
// (`if`, `operate`, a choice's `valid`) see what they see in the game: the play, share and temp variables the
// database declares, the engine's share variables, the adventure script functions, the game's functions and the
// engine's. The listing: the label table ("label <name> <index>"), every statement of "Main" ("<index>:
// <type-code> <category> <target> <class> <fields>"), then the effect and skip tables. A page that holds nothing
// of the script's own (all of it a comment, say) is listed with a warning on stderr.
// --tables adds the compiler's per-level tables as they stand at the end of the parse, before the base
// instructions are emptied; --no-sound compiles as when sound output does not work. A fault prints the boxes the
// game would show on stderr ("box: <title>: <text>") and ends with status 1; a wrong command line ends with 2.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "13-stage/CCompiledBlock.h"
#include "13-stage/CCompiledModule.h"
#include "13-stage/CSharedModuleCache.h"
#include "15-game/adventure/actions/AdvActionCodes.h"
#include "15-game/adventure/compiler/AdvPageListing.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/adventure/compiler/IAdvCompileHost.h"
#include "15-game/adventure/runtime/AdventureFunctions.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/CGameDatabase.h"
#include "tools/ToolArguments.h"
#include "tools/ToolGameData.h"
#include "tools/ToolGameNames.h"

namespace {

constexpr const char* kUsage = "usage: advc [--no-sound] [--tables] <data-folder> <script>\n";

// Keeps the listing of the per-level tables made just before Compile empties the base instructions.
class CListingCompiler final : public CAdvCompiler {
 public:
  std::string tables;

 protected:
  void OnParsed() override { tables = ListCompilerTables(*this); }
};

// Whether the page holds nothing of the script's own: only step markers, label markers and its closing call. So
// compiles a file that is all comment: a "//" comment runs to the next CR LF, which a file with LF line ends lacks.
bool IsEmptyPage(const CCompiledBlock& page) {
  int own = 0;
  for (const auto& statement : page.GetStatements()) {
    const int code = statement->GetAction()->GetTypeCode();
    if (code != kAdvActionStepBegin && code != kAdvActionStepEnd && code != kAdvActionLabelMarker) {
      ++own;
    }
  }
  return own <= 1;
}

const CScriptFunction* FindViewFunction(std::string_view name) { return FindAdventureFunction(name); }

// The tables a compile fills, and the names a choice's condition sees, as the adventure view gives them.
class CToolCompileHost final : public CAdvEffectTables {
 public:
  CToolGameNames* names = nullptr;

  CFunctionScope* GetConditionFunctions() override { return names; }
  CVariableScope* GetConditionVariables() override { return names; }
};

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  bool sound = true;
  bool tables = false;
  while (!args.empty() && args[0].starts_with("--")) {
    if (args[0] == "--no-sound") {
      sound = false;
    } else if (args[0] == "--tables") {
      tables = true;
    } else {
      return Usage();
    }
    args.erase(args.begin());
  }
  if (args.size() != 2) {
    return Usage();
  }
  const std::optional<std::string> engineFolder = FolderArgument("advc", args[0]);
  if (!engineFolder) {
    return 2;
  }
  SetBaseDirectory(*engineFolder);
  SoundAvailable = sound;

  platform::ScopedHeadlessMessageBoxes boxes;
  int status = 0;
  CGameDatabase& database = GetGameDatabase();
  const CPath script(platform::Utf8ToCp932(args[1]));
  CCompiledModule module(script);
  CToolCompileHost host;
  CListingCompiler compiler;
  try {
    LoadToolGameData();
    RegisterAdventureFunctions();
    CToolGameNames names(&FindViewFunction);
    host.names = &names;
    compiler.Compile(script, module, &names, &host);
    host.names = nullptr;
  } catch (const CException&) {
    status = 1;
  }
  if (!boxes.Boxes().empty()) {
    status = 1;
  }
  if (status == 0) {
    const CCompiledBlock& page = *module.GetScope().FindMotion("Main");
    if (IsEmptyPage(page)) {
      std::fprintf(stderr, "advc: warning: %s holds no command\n", args[1].c_str());
    }
    std::string listing = ListAdventurePage(page) + ListEffectTables(host);
    if (tables) {
      listing += compiler.tables;
    }
    std::fputs(platform::Cp932ToUtf8(listing).c_str(), stdout);
  }
  database.Reset();
  GetClassRegistry().Clear();
  GetSharedModuleCache().Purge();
  return status;
}
