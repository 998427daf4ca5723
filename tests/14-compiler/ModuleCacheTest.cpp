/*
 * Loads scripts from packs in a temporary folder into module sets and checks how those sets share
 * compiled modules through one cache. A load finds the script, compiles it and puts the module in
 * the set; when it is shared, the cache keeps it and counts the sets that use it. Sets give their
 * uses back when they are cleared, replaced or destroyed, so the cache has to outlive them. Token
 * files, includes and function references are tested over the same path.
 */
#include "02-base/path/ProgramFolder.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/TokenSetFile.h"
#include "05-script/CScriptFunctionRef.h"
#include "05-script/IScriptModuleHost.h"
#include "09-scene/tasks/CAction.h"
#include "13-stage/CCompiledModuleSet.h"
#include "13-stage/CSharedModuleCache.h"
#include "CompilerTestSupport.h"

namespace {

// A host with one set whose scripts load shared through its own cache, as stages load the system screens' scripts.
class CTestHost final : public IScriptModuleHost {
 public:
  // The set needs the cache and the options need the shared flag: together they send this host's
  // loads through the cache.
  explicit CTestHost(CSharedModuleCache& cache) : set(&cache) { options.shared = true; }
  // Passes itself on as the host, so modules that a script asks for can be loaded into the same
  // set with the same options.
  void LoadModule(const CPath& path) override {
    ++loads;
    LoadScriptModule(set, path, this, options);
  }
  CScriptModuleSet* GetModuleSet() override { return &set; }

  CCompiledModuleSet set;
  CModuleLoadOptions options;
  int loads = 0;
};

class ModuleCacheTest : public CompilerTest {
 protected:
  // The pack table and the base directory are global state, so leftovers are cleared before the
  // temporary folder becomes the place where packs are looked up.
  void SetUp() override {
    CompilerTest::SetUp();
    GetPackTable().Clear();
    SetBaseDirectory(root_.Engine());
  }
  // Puts the global state back before the base class finishes, so later tests do not look into a
  // folder that is about to go away.
  void TearDown() override {
    ResetProgramFolderForTest();
    GetPackTable().Clear();
    CompilerTest::TearDown();
  }

  TempFolder root_;
  // A fixture member, so it lives longer than the sets the tests declare locally, which hold a
  // pointer to it.
  CSharedModuleCache cache_;
};

// Follows the use count of main.txt through its whole life: 2 with both hosts loaded, 1 after the
// first set is cleared, 0 when the hosts are gone and -1 once purged.
TEST_F(ModuleCacheTest, SharedModulesCompileOnceAndCountTheirSets) {
  WritePack(root_, "script",
            {{"lib.txt", Crlf("int $shared = 7;\nfunction int Seven() { return $shared; }\n")},
             {"main.txt", Crlf("#module lib, \"lib.txt\"\nint $copy = $lib::shared;\n"
                               "function int Twice() { return lib::Seven() * 2; }\n")}});
  // Written in upper case on purpose: sets and cache compare lower-case paths, so this must name
  // the same module as "script\\main.txt".
  const CPath main("script\\MAIN.TXT");
  {
    CTestHost first(cache_);
    CTestHost second(cache_);
    first.LoadModule(main);
    CCompiledModule* module = first.set.FindCompiled(CPath("script\\main.txt"));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetScope().GetMembers().FindMember("copy")->GetValue().GetInt(), 7);
    // One load brings two modules, main.txt and the library it names with #module.
    EXPECT_EQ(first.set.GetCount(), 2u);

    second.LoadModule(CPath("script\\main.txt"));
    // The second set attached the cached module (and through its alias the library) without compiling.
    EXPECT_EQ(second.set.FindCompiled(main), module);
    EXPECT_EQ(cache_.GetUseCount(main.GetLowerPath()), 2);
    EXPECT_EQ(cache_.GetUseCount(CPath("script\\lib.txt").GetLowerPath()), 2);
    first.set.Clear();
    EXPECT_EQ(cache_.GetUseCount(main.GetLowerPath()), 1);
    // The module is still whole after the first set let go of it, because the second set's use
    // keeps it in the cache.
    EXPECT_EQ(second.set.FindCompiled(main)->GetScope().FindFunction("Twice")->GetStatementCount(), 3);
  }
  EXPECT_EQ(cache_.GetUseCount(main.GetLowerPath()), 0);
  cache_.Purge();
  // -1 means the cache has no such entry, as opposed to 0 for one that is kept but not in use.
  // Purge drops the unused ones.
  EXPECT_EQ(cache_.GetUseCount(main.GetLowerPath()), -1);
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(ModuleCacheTest, SetsReleaseWhatTheyReplaceAndTheCacheRefusesMisuse) {
  CCompiledModuleSet set(&cache_);
  const CPath path("script\\a.txt");
  // The last argument marks the module as shared, which puts it in the cache with this set as its
  // first user.
  set.Add(path, std::make_unique<CCompiledModule>(path), true);
  EXPECT_EQ(cache_.GetUseCount(path.GetLowerPath()), 1);
  // An own module under the same key releases the shared use first.
  set.Add(CPath("SCRIPT\\A.TXT"), std::make_unique<CCompiledModule>(path), false);
  EXPECT_EQ(cache_.GetUseCount(path.GetLowerPath()), 0);
  // The two paths differ in case alone, so the second Add replaced the module and did not add
  // another.
  EXPECT_EQ(set.GetCount(), 1u);

  boxes_.Clear();
  // The key is still taken: releasing the last use brings the count to 0 but leaves the entry in
  // place until a purge.
  EXPECT_THROW(cache_.Add(path.GetLowerPath(), std::make_unique<CCompiledModule>(path)), CException_Abort);
  // Two different refusals follow: this key was never added, while the next one exists but has no
  // use left to release.
  EXPECT_THROW(cache_.Release("z:\\nothing.txt"), CException_Abort);
  EXPECT_THROW(cache_.Release(path.GetLowerPath()), CException_Abort);
  CCompiledModuleSet other(&cache_);
  EXPECT_THROW(other.AttachShared(CPath("script\\never.txt"), nullptr), CException_Abort);
  EXPECT_EQ(Recorded(), (std::vector<Box>{{"Internal Error", 20546, 59},
                                          {"Internal Error", 20546, 90},
                                          {"Internal Error", 20546, 96},
                                          {"Internal Error", 20548, 201}}));
  cache_.Purge();
}

// The pack holds t.tkn but no t.txt, so asking for the text must fall back to the tokens. They are
// made by lexing a source line and writing the result to a binary stream.
TEST_F(ModuleCacheTest, TokenFilesStandInForAbsentTextAndMissingScriptsReportLoadErrors) {
  std::vector<CToken> tokens;
  const std::string text = Crlf("int $fromTokens = 3;\n");
  CScriptLexer lexer(text, true);
  ASSERT_EQ(CollectTokens(lexer, tokens), kLexEnd);
  CBinaryStream stream(true);
  WriteTokenSet(stream, tokens);
  const std::vector<std::uint8_t>& bytes = stream.GetData();
  WritePack(root_, "script", {{"t.tkn", std::string(bytes.begin(), bytes.end())}});

  CCompiledModuleSet set(&cache_);
  CCompiledModule* module = LoadScriptModule(set, CPath("script\\t.txt"), nullptr, CModuleLoadOptions{});
  EXPECT_EQ(module->GetScope().GetMembers().FindMember("fromTokens")->GetValue().GetInt(), 3);

  // Neither text nor token file: the load error with the lookup's code and bit 30; the module stays empty.
  boxes_.QueueAnswer(platform::IDYES);
  // The queued Yes answers the load error, after which the load goes on and returns a module
  // without members instead of throwing.
  CCompiledModule* missing = LoadScriptModule(set, CPath("script\\none.txt"), nullptr, CModuleLoadOptions{});
  EXPECT_TRUE(missing->GetScope().GetMembers().GetMembers().empty());
  ASSERT_EQ(Recorded().size(), 1u);
  EXPECT_EQ(Recorded()[0], (Box{"Load Error", 20552, 150}));
}

// An included file shares the scope of the one that includes it: $a is 1 in part.txt, so $b
// becomes 2. The refused files are a cycle whose second include differs in case, and a second
// #version inside an include.
TEST_F(ModuleCacheTest, IncludesReadFromThePackAndCyclesAreRefused) {
  WritePack(root_, "script",
            {{"main.txt", Crlf("#include \"part.txt\"\nint $b = $a + 1;\n")},
             {"part.txt", Crlf("int $a = 1;\n")},
             {"loop.txt", Crlf("#include \"back.txt\"\n")},
             {"back.txt", Crlf("#include \"LOOP.txt\"\n")},
             {"twice.txt", Crlf("#version 200\n#include \"v.txt\"\n")},
             {"v.txt", Crlf("#version 300\n")}});
  CCompiledModuleSet set(&cache_);
  CCompiledModule* module = LoadScriptModule(set, CPath("script\\main.txt"), nullptr, CModuleLoadOptions{});
  EXPECT_EQ(module->GetScope().GetMembers().FindMember("b")->GetValue().GetInt(), 2);

  for (const auto& [file, line] : {std::pair<const char*, int>{"script\\loop.txt", 651}, {"script\\twice.txt", 710}}) {
    boxes_.Clear();
    EXPECT_THROW(LoadScriptModule(set, CPath(file), nullptr, CModuleLoadOptions{}), CException_Abort);
    const std::vector<Box> boxes = Recorded();
    // The cause comes first, then one box for each level that passes the error on; at least two of
    // those are expected here.
    ASSERT_GE(boxes.size(), 3u) << file;
    EXPECT_EQ(boxes.front(), (Box{"Sintax Error", 20552, line})) << file;
    for (std::size_t i = 1; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i], (Box{"Script Error", 20552, 166})) << file;
    }
  }
  set.Clear();
}

// A reference names a module, a function and a statement index. Resolving looks them up in the set
// on each call, so changing the index is enough to reach another statement.
TEST_F(ModuleCacheTest, FunctionReferencesResolveToStatements) {
  WritePack(root_, "script", {{"main.txt", Crlf("motion Start() { wait 5; }\n")}});
  CCompiledModuleSet set(&cache_);
  LoadScriptModule(set, CPath("script\\main.txt"), nullptr, CModuleLoadOptions{});
  CScriptFunctionRef start{CPath("script\\main.txt"), "Start", 1};
  ASSERT_NE(start.Resolve(set), nullptr);
  EXPECT_EQ(start.Resolve(set)->GetAction()->GetTypeCode(), 10000);
  start.index = 99;
  // An index past the end gives null without any box, while an unknown function or a module that
  // is not in the set aborts.
  EXPECT_EQ(start.Resolve(set), nullptr);
  boxes_.Clear();
  EXPECT_THROW((CScriptFunctionRef{CPath("script\\main.txt"), "Stop", 0}.Resolve(set)), CException_Abort);
  EXPECT_THROW((CScriptFunctionRef{CPath("script\\x.txt"), "Start", 0}.Resolve(set)), CException_Abort);
  EXPECT_EQ(Recorded(), (std::vector<Box>{{"Internal Error", 20544, 48}, {"Internal Error", 20548, 127}}));
}

}  // namespace
