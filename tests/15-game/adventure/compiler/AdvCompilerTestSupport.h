#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "09-scene/tasks/ActionCodes.h"
#include "13-stage/CCompiledBlock.h"
#include "13-stage/CCompiledModule.h"
#include "15-game/adventure/actions/CLabelMarkerAction.h"
#include "15-game/adventure/actions/StepMarkerActions.h"
#include "15-game/adventure/compiler/AdvPageListing.h"
#include "15-game/adventure/compiler/AdvStatements.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/adventure/compiler/IAdvCompileHost.h"
#include "tests/15-game/data/GameDataTestSupport.h"

// Adventure scripts compiled from packs in a temporary program folder. Scripts are written in UTF-8 with LF and
// stored as CP932 with CR LF; the main script is "script/main.txt".
class AdvCompilerTest : public GameDataTest {
 protected:
  static constexpr const char* kMain = "script/main.txt";

  // Compiles the main script of the tree with the compiler; the module keeps "Main".
  std::unique_ptr<CCompiledModule> Compile(const DataTree& tree, const std::string& seedName = "") {
    CAdvCompiler compiler;
    return CompileWith(compiler, tree, seedName);
  }
  std::unique_ptr<CCompiledModule> CompileWith(CAdvCompiler& compiler, const DataTree& tree,
                                               const std::string& seedName = "") {
    GetPackTable().Clear();
    WriteTree(tree);
    if (!seedName.empty()) {
      for (const auto& [path, text] : tree) {
        std::string bytes = Sjis(text);
        ReplaceAll(bytes, "\n", "\r\n");
        WriteCorpusSeed("AdvCompiler", seedName + "-" + path, bytes);
      }
    }
    const CPath path(temp_.Engine() + "script\\main.txt");
    auto module = std::make_unique<CCompiledModule>(path);
    compiler.Compile(path, *module, nullptr, &host_);
    return module;
  }

  static const CCompiledBlock& Main(const CCompiledModule& module) { return *module.GetScope().FindMotion("Main"); }

  // One short line per statement: "begin <version> <step>", "end <version> <step>", "label <n>", "far <path>
  // <command>", "thread <name> <command> <path>", else the type code and the fields.
  static std::vector<std::string> Statements(const CCompiledBlock& block) {
    std::vector<std::string> lines;
    for (const auto& statement : block.GetStatements()) {
      const CAction& action = *statement->GetAction();
      if (const auto* begin = dynamic_cast<const CStepBeginAction*>(&action)) {
        lines.push_back("begin " + std::to_string(begin->GetVersion()) + " " + std::to_string(begin->GetStepIndex()));
      } else if (const auto* end = dynamic_cast<const CStepEndAction*>(&action)) {
        lines.push_back("end " + std::to_string(end->GetVersion()) + " " + std::to_string(end->GetStepIndex()));
      } else if (const auto* label = dynamic_cast<const CLabelMarkerAction*>(&action)) {
        lines.push_back("label " + std::to_string(label->GetLabel()));
      } else if (action.GetTypeCode() == kActionFarCall) {
        lines.push_back("far " + action.DescribeFields());
      } else if (action.GetTypeCode() == kActionThreadCreate) {
        lines.push_back("thread " + action.DescribeFields());
      } else {
        lines.push_back(std::to_string(action.GetTypeCode()) + " " + action.DescribeFields());
      }
    }
    return lines;
  }

  std::vector<std::string> Compiled(const DataTree& tree, const std::string& seedName = "") {
    return Statements(Main(*Compile(tree, seedName)));
  }

  // The boxes of a compile that must fail.
  std::vector<std::string> Fails(const DataTree& tree, const std::string& seedName = "") {
    boxes_.Clear();
    ResetErrorReportsForTest();
    try {
      Compile(tree, seedName);
      ADD_FAILURE() << "compiled without error";
    } catch (const CException_Abort&) {
    }
    return Cascade();
  }

  CAdvEffectTables host_;
};

// Scripts compiled over a game database and class files, loaded as the first screen loads them.
class AdvGameDataCompilerTest : public AdvCompilerTest {
 protected:
  // The tree with the main script, written and loaded. The script alone seeds the compiler's fuzz corpus, one seed
  // a test, named with the prefix.
  DataTree LoadGameData(const DataTree& base, const std::string& script, const std::string& seedPrefix) {
    std::string bytes = Sjis(script);
    ReplaceAll(bytes, "\n", "\r\n");
    WriteCorpusSeed("AdvCompiler", seedPrefix + testing::UnitTest::GetInstance()->current_test_info()->name(), bytes);
    DataTree tree = base;
    tree[kMain] = script;
    GetGameDatabase().Reset();
    GetClassRegistry().Clear();
    GetPackTable().Clear();
    WriteTree(tree);
    CGameDatabase& database = GetGameDatabase();
    database.Load(nullptr, nullptr, nullptr, nullptr);
    CClassRegistry& registry = GetClassRegistry();
    registry.Load(database.GetPath(CFilePathList::kResourceBack), CClassRegistry::kBackFile, nullptr);
    registry.Load(database.GetPath(CFilePathList::kResourceChar), CClassRegistry::kCharFile, nullptr);
    registry.Load(database.GetPath(CFilePathList::kResourceFace), CClassRegistry::kFaceFile, nullptr);
    registry.Load(database.GetPath(CFilePathList::kResourceSprite), CClassRegistry::kSpriteFile, nullptr);
    return tree;
  }

  // The listing of the page without its frame (step begin, closing call and step end) and without the indices;
  // label lines stay in front.
  std::vector<std::string> ListBody(const DataTree& tree) {
    module_ = Compile(tree);
    std::istringstream listing(ListAdventurePage(Main(*module_)));
    std::vector<std::string> labels;
    std::vector<std::string> lines;
    for (std::string line; std::getline(listing, line);) {
      if (line.starts_with("label ")) {
        labels.push_back(line);
      } else {
        lines.push_back(line.substr(line.find(' ') + 1));
      }
    }
    labels.insert(labels.end(), lines.begin() + 1, lines.end() - 2);
    return labels;
  }

  // "<title> <file id>" of the first box of a compile that must fail.
  std::string FirstFaultOf(const DataTree& tree) {
    const std::vector<std::string> boxes = Fails(tree);
    return boxes.empty() ? "" : boxes.front().substr(0, boxes.front().rfind('-'));
  }

  std::unique_ptr<CCompiledModule> module_;
};

// Characters a and b (a with the face class "Smile"), a back class, a message background, a music piece, a sound
// effect and a story; the pictures and sounds are stand-ins (a compile never opens them).
inline const DataTree kAdvTextTree = {
    {"VPSystem/FilePath.txt",
     "\"Data\", \"[ID].txt\"\n\"Voice\", \"[ID].txt\"\n\"Style\", \"[ID].txt\"\n\"Char\", \"[ID].txt\"\n"
     "\"ResourceSE\", \"SE.txt\"\n\"ResourceBGM\", \"BGM.txt\"\n\"Window\", \"[ID].txt\"\n"
     "\"Episode\", \"[ID].txt\"\n\"ResourceBack\", \"../Class/Back.txt\"\n\"ResourceChar\", \"../Class/Char.txt\"\n"
     "\"ResourceFace\", \"../Class/Face.txt\"\n\"ResourceSprite\", \"../Class/Sprite.txt\"\n"},
    {"VPSystem/Data.txt", ""},
    {"VPSystem/Style.txt", "\"Text\", \"size = 20\"\n"},
    {"VPSystem/Voice.txt",
     "#base_path \"../Voice\"\ngroup { \"Female\", \"V.ogg\" }\n"
     "unit {\n  \"a\", \"Female\", 100%, \"A\", \"V.ogg\"\n  \"b\", \"Female\", 100%, \"B\", \"V.ogg\"\n}\n"},
    {"VPSystem/Char.txt",
     "#base_path \"../Chara\"\n"
     "\"a\", \"a\", \"Text\", \"Text\", \"Text\", \"Ellipse\", \"a.png\", \"a.png\"\n"
     "\"b\", \"b\", \"Text\", \"Text\", \"Text\", \"Ellipse\", \"a.png\", \"a.png\"\n"},
    {"VPSystem/SE.txt", "\"Click\", \"../Sound/click.ogg\"\n"},
    {"VPSystem/BGM.txt", "\"Theme\", \"../Music/theme.ogg\"\n"},
    {"VPSystem/Window.txt", "\"Night\", \"../Image/window.png\"\n"},
    {"VPSystem/Episode.txt", "\"Ep1\", \"\", \"\"\n"},
    {"Class/Back.txt", "#base_path \"../Image\"\nimage Room { image = \"window.png\" }\n"},
    {"Class/Char.txt", "#base_path \"../Chara\"\nchar a { image Default { image = \"a.png\" } }\n"},
    {"Class/Face.txt", "char a { image Smile { image = \"../Chara/a.png\" } }\n"},
    {"Class/Sprite.txt", ""},
    {"Image/window.png", "p"},
    {"Chara/a.png", "p"},
    {"Voice/V.ogg", "v"},
    {"Sound/click.ogg", "s"},
    {"Music/theme.ogg", "m"},
};

// The end of every compiled file.
inline const std::string kPageWait = "far \"ZAZazadoz/Script/AdventureSub.txt\" @PageWait()";

// Puts a stand-in handler under a command name of a map for the life of the object.
class ScopedHandler {
 public:
  ScopedHandler(CAdvCommandMap& map, std::string name, AdvCommandHandler handler) : map_(map), name_(std::move(name)) {
    BuildCommandMaps();
    previous_ = map_.Replace(name_, handler);
  }
  ~ScopedHandler() { map_.Replace(name_, previous_); }
  ScopedHandler(const ScopedHandler&) = delete;
  ScopedHandler& operator=(const ScopedHandler&) = delete;

 private:
  CAdvCommandMap& map_;
  std::string name_;
  AdvCommandHandler previous_ = nullptr;
};

// A stand-in built-in command: a far call of "builtin" with the arguments it received.
inline void BuiltinStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  AppendFarCall(block, "builtin", arguments);
}
