#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "02-base/text/ScriptLexer.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/ModuleListing.h"
#include "15-game/adventure/CAdvScriptParser.h"
#include "15-game/adventure/actions/ElementCreateActions.h"
#include "15-game/adventure/actions/SoundStatementActions.h"
#include "tests/15-game/adventure/compiler/AdvCompilerTestSupport.h"
#include "tools/ToolGameData.h"

namespace {

using Lines = std::vector<std::string>;

// Engine scripts of a screen compiled by the game's dialect over the text tree (characters a and b, the face class
// a/Smile, the back class Room, music "Theme", effect "Click", voice units a and b) and a sprite class Star.
class AdvScriptParserTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    DataTree tree = kAdvTextTree;
    tree["Class/Sprite.txt"] = "color Star { color = #ffff00 }\n";
    WriteTree(tree);
    GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr);
    LoadToolClassFiles(GetGameDatabase());
  }

  std::unique_ptr<CCompiledModule> Compile(const std::string& text, bool passMarkers = false, bool dialect = true) {
    const CPath path(temp_.Engine() + "Script\\screen.txt");
    auto module = std::make_unique<CCompiledModule>(path);
    std::string source = text;
    ReplaceAll(source, "\n", "\r\n");
    CScriptLexer lexer(source, true);
    std::unique_ptr<CScriptCompiler> compiler = dialect
                                                    ? std::make_unique<CAdvScriptParser>(nullptr, nullptr, nullptr, 600)
                                                    : std::make_unique<CScriptCompiler>(nullptr, nullptr, nullptr, 600);
    compiler->CompileTokens(lexer, path, *module, passMarkers);
    return module;
  }

  // The statements of motion m with the body, without the body's scope statements, in the adventure form and
  // without their indices; full paths under the data folder start with "<data>".
  Lines Body(const std::string& body, bool passMarkers = false) {
    module_ = Compile("motion m() { " + body + " }\n", passMarkers);
    std::string listing = ListBlock(*module_->GetScope().FindMotion("m"), "", ListingForm::kAdventure);
    ReplaceAll(listing, temp_.Engine(), "<data>\\");
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = listing.substr(start, end - start);
      lines.push_back(line.substr(line.find(' ') + 1));
    }
    return lines;
  }

  // "<title> <file id>" of the first box of a compile that must fail.
  std::string FirstFault(const std::string& text) {
    boxes_.Clear();
    ResetErrorReportsForTest();
    try {
      Compile(text);
      return "compiled";
    } catch (const CException_Abort&) {
    }
    const std::vector<std::string> boxes = Cascade();
    return boxes.empty() ? "no box" : boxes.front().substr(0, boxes.front().rfind('-'));
  }

  std::unique_ptr<CCompiledModule> module_;
};

// The statements between the motion's opening scope statement and its closing scope and return statements.
Lines Inner(const Lines& lines) { return Lines(lines.begin() + 1, lines.end() - 2); }

TEST_F(AdvScriptParserTest, StatementsCompileIntoTheirActions) {
  EXPECT_EQ(Inner(Body("LogBorder();")), (Lines{"0x80000000 40 - CLogBorderAction 101 \"\" \"\""}));
  EXPECT_EQ(
      Inner(Body("CreateBack(name=\"bg\", obj=\"Room\", z=5);")),
      (Lines{"0x80000022 39 - CCreateBackAction \"bg\" \"Room\" \"Center\" \"Middle\" \"Default\" \"Default\" true",
             "40029 2 \"bg\" CSetDepthAction 5"}));
  // Characters and faces share a code; the listing tells them apart by class.
  EXPECT_EQ(Inner(Body("CreateChar(name=\"c\", id=\"a\", x=\"L\", z=\"Intact\", regist=false);"
                       "CreateFace(name=\"f\", id=\"a\", obj=\"Smile\");")),
            (Lines{"0x80000023 39 - CCreateCharAction \"c\" \"a\" \"Default\" \"L\" \"Intact\" \"Intact\" \"Default\" "
                   "\"Default\" false",
                   "0x80000023 39 - CCreateFaceAction \"f\" \"a\" \"Smile\" \"Intact\" \"Intact\" 400 \"Default\" "
                   "\"Default\" true"}));
  EXPECT_EQ(Inner(Body("CreateSprite(name=\"s\", obj=\"Star\", z=3, ox=\"Left\");")),
            (Lines{"0x80000024 39 - CCreateSpriteAction \"s\" \"\" \"Star\" \"Intact\" \"Intact\" 3 \"Left\" "
                   "\"Default\" true"}));
}

TEST_F(AdvScriptParserTest, WaitVoiceClosesTheReadStepAroundItsWait) {
  // Read-step markers: 30028 opens a step, 30029 clears the open one's mark, 30039 passes it.
  EXPECT_EQ(
      Inner(Body("LogBorder(); WaitVoice(to=\"Face\"); LogBorder();", true)),
      (Lines{"30028 25 - CPositionMarkerAction<30028> m 0 v100", "0x80000000 40 - CLogBorderAction 101 \"\" \"\"",
             "30029 25 - CPositionMarkerAction<30029> m 0 v100", "30039 25 - CPositionMarkerAction<30039> m 1 v100",
             "30006 24 - CWaitAction time=- decor=\"Face\":1 sound=\"Voice/System/*\":2 key",
             "0x80000001 40 - CWaitVoiceAction", "30028 25 - CPositionMarkerAction<30028> m 1 v100",
             "0x80000000 40 - CLogBorderAction 101 \"\" \"\"", "30029 25 - CPositionMarkerAction<30029> m 1 v100",
             "30039 25 - CPositionMarkerAction<30039> m 2 v100"}));
  // Without a target only the voices are waited for.
  EXPECT_EQ(Inner(Body("WaitVoice();"))[0], "30006 24 - CWaitAction time=- decor=- sound=\"Voice/System/*\":2 key");
}

TEST_F(AdvScriptParserTest, FileNamesAndDefinitionIdsResolve) {
  EXPECT_EQ(Inner(Body("CreateBack(name=\"bg\", obj=\"pic/b.png\");"))[0],
            "0x80000022 39 - CCreateBackAction \"bg\" \"<data>\\Script\\pic\\b.png\" \"Center\" \"Middle\" "
            "\"Default\" \"Default\" true");
  EXPECT_TRUE(Inner(Body("CreateBack(name=\"bg\", obj=#102030);"))[0].starts_with(
      "0x80000022 39 - CCreateBackAction \"bg\" RGBA("));
  EXPECT_EQ(Inner(Body("SoundLoadBGM(ch=2, sound=\"Theme\"); SoundLoadSE(sound=\"se/x.ogg\");"
                       "PlayVoice(id=\"b\", voice=\"v/b1.ogg\");")),
            (Lines{"0x80000027 39 - CAdvSoundLoadAction 3 2 \"Theme\" \"Music\\theme.ogg\"",
                   "0x80000027 39 - CAdvSoundLoadAction 2 0 \"\" \"Script\\se\\x.ogg\"",
                   "0x8000002A 39 - CPlayVoiceAction 0 \"b\" \"Script\\v\\b1.ogg\""}));
}

TEST_F(AdvScriptParserTest, FaultsOfTheStatements) {
  struct Case {
    const char* script;
    const char* fault;
  };
  const Case cases[] = {
      // Refused in constructors although the name is known; unknown to the engine in functions.
      {"class C { method C() { LogBorder(); } }\n", "Sintax Error 38163"},
      {"class C { method C() { PlayVoice(id=\"a\"); } }\n", "Sintax Error 38163"},
      {"function int f() { LogBorder(); return 0; }\n", "Sintax Error 20561"},
      {"motion m() { CreateBack(name=\"bg\", obj=5); }\n", "Internal Error 38163"},
      {"motion m() { CreateBack(name=\"bg\", obj=\"Hall\"); }\n", "Sintax Error 38163"},
      {"motion m() { CreateBack(obj=\"Room\"); }\n", "Sintax Error 38163"},
      {"motion m() { CreateChar(name=\"c\"); }\n", "Sintax Error 38163"},
      {"motion m() { CreateChar(name=\"c\", id=\"zz\", obj=\"\"); }\n", "Sintax Error 38163"},
      {"motion m() { CreateChar(name=\"c\", id=\"b\", obj=\"Default\"); }\n", "Sintax Error 38163"},
      {"motion m() { CreateChar(name=\"c\", id=\"a\", z=1.5); }\n", "Sintax Error 38145"},
      {"motion m() { CreateFace(name=\"f\", id=\"a\", obj=\"Smile\", z=\"Intact\"); }\n", "Sintax Error 38163"},
      {"motion m() { CreateFace(name=\"f\", id=\"b\", obj=\"Smile\"); }\n", "Sintax Error 38163"},
      {"motion m() { CreateSprite(name=\"s\", obj=\"Moon\"); }\n", "Sintax Error 38163"},
      {"motion m() { SoundLoadSE(ch=-1, sound=\"Click\"); }\n", "Sintax Error 38163"},
      {"motion m() { SoundLoadSE(sound=\"Bell\"); }\n", "Internal Error"},
      {"motion m() { PlayVoice(id=\"zz\"); }\n", "Sintax Error 38163"},
      {"motion m() { PlayVoice(id=\"\"); }\n", "Sintax Error 38163"},
      {"motion m() { LogBorder(kind=1); }\n", "Sintax Error"},
  };
  for (const Case& test : cases) {
    const std::string fault = FirstFault(test.script);
    EXPECT_EQ(fault.substr(0, std::string(test.fault).size()), test.fault) << test.script << " gave " << fault;
  }
}

TEST_F(AdvScriptParserTest, AcceptedForms) {
  // No picture needs no class and no id (the builder refuses it when the statement runs).
  EXPECT_EQ(Inner(Body("CreateChar(name=\"c\", obj=\"\");"))[0].substr(0, 50),
            "0x80000023 39 - CCreateCharAction \"c\" \"\" \"\" \"Intac");
  // Each origin is compared with "Default" on its own.
  EXPECT_NO_THROW(Body("CreateChar(name=\"c\", id=\"a\", ox=\"Left\", oy=\"Default\");"));
  // Function bodies take the method keywords, which the engine's own compiler refuses there.
  const std::string function = "function int f() { wait 10; finish; return 0; }\n";
  EXPECT_NO_THROW(Compile(function));
  EXPECT_THROW(Compile(function, false, false), CException_Abort);
  // A statement whose arguments are known only when it runs is checked for types now and compiled when it runs.
  const Lines deferred = Inner(Body("string $n = \"bg\"; CreateBack(name=$n, obj=\"Room\");"));
  ASSERT_GE(deferred.size(), 2u);
  EXPECT_NE(deferred[deferred.size() - 2].find("CCommandCallAction"), std::string::npos)
      << testing::PrintToString(deferred);
}

TEST_F(AdvScriptParserTest, StatementMapsHoldTheNineStatements) {
  CAdvScriptParser parser(nullptr, nullptr, nullptr, 600);
  CCompiledBlock block;
  // A lookup fills the maps.
  EXPECT_EQ(parser.LookupMotionCommand(CScriptCall("NoSuchCommand"), block), 1);
  EXPECT_EQ(CAdvScriptParser::GetMotionStatements().size(), 9u);
  EXPECT_EQ(CAdvScriptParser::GetMethodStatements().size(), 9u);
  int refused = 0;
  for (const auto& [name, handler] : CAdvScriptParser::GetConstructorStatements()) {
    refused += handler == nullptr ? 1 : 0;
    EXPECT_EQ(CAdvScriptParser::GetMotionStatements().count(name), 1u) << name;
  }
  EXPECT_EQ(refused, 3);
}

TEST_F(AdvScriptParserTest, ClassFilesCompileTheirScriptClassesInTheDialect) {
  WriteTree({{"Extra/Lamp.txt", "class Lamp { method Light() { CreateSprite(name=\"s\"); } }\n"}});
  CClassRegistry& registry = GetClassRegistry();
  // The engine's own compiler does not know the statement.
  EXPECT_THROW(registry.Load(CPath("Extra/Lamp.txt"), CClassRegistry::kSpriteFile, nullptr), CException_Abort);
  registry.Clear();
  ResetErrorReportsForTest();
  InstallAdvScriptParser();
  EXPECT_NO_THROW(registry.Load(CPath("Extra/Lamp.txt"), CClassRegistry::kSpriteFile, nullptr))
      << testing::PrintToString(Cascade());
  SetClassScriptCompilerMaker(nullptr);
  SetScreenCompilerMaker(nullptr);
}

}  // namespace
