/*
 * Checks the script variable table as a stack of levels, each a stack of tagged blocks holding
 * named, typed values. Declarations go to the top block of the innermost level, and lookups search
 * that level's blocks from the inside out without reaching the levels below. Pushing a level also
 * gives it a first block, so a level can be used at once. The later tests cover misuse, which must
 * end in a numbered internal error, then copying and the exact bytes a level is saved as.
 */
#include <gtest/gtest.h>

#include "05-script/CScriptVariableTable.h"
#include "ScriptTestSupport.h"
#include "support/CorpusSeeds.h"

namespace {

// A missing variable gives -999, a value no test here declares, so the expectation fails with a
// readable number instead of a null dereference.
std::int32_t ValueOf(CScriptVariableTable& table, const char* name) {
  CScriptTypedValue* variable = table.Find(name);
  return variable != nullptr ? variable->GetValue().GetInt() : -999;
}

// The tags of the innermost level's blocks, outermost first.
std::vector<std::int32_t> Tags(const CScriptVariableTable& table) {
  // Needs at least one level on the table, because back() on an empty list is undefined.
  std::vector<std::int32_t> tags;
  for (const auto& block : table.GetLevels().back()->GetBlocks()) {
    tags.push_back(block->GetTag());
  }
  return tags;
}

using VariableTableTest = ScriptBoxTest;

TEST_F(VariableTableTest, ReservedLevelIsSharedByTheNextPush) {
  CScriptVariableTable table;
  table.PushLevel();
  table.ReserveLevel();
  table.Declare("param", TypedInt(1));
  table.PushLevel();  // consumes the reservation: parameters and body locals share one level
  EXPECT_EQ(table.GetLevels().size(), 1u);
  EXPECT_FALSE(table.IsPending());
  table.Declare("local", TypedInt(2));
  EXPECT_EQ(ValueOf(table, "param"), 1);
  // The reservation was used up by the push before, so this one adds a real level and the count
  // goes from 1 to 2.
  table.PushLevel();
  EXPECT_EQ(table.GetLevels().size(), 2u);
}

TEST_F(VariableTableTest, BlocksCloseFromTheInnermostWhileTheirTagIsHighEnough) {
  CScriptVariableTable table;
  table.PushLevel();
  table.Declare("base", TypedInt(1));
  table.PushBlock(0);
  table.PushBlock(1);
  table.Declare("inner", TypedInt(2));
  table.PushBlock(2);
  // The -1 belongs to the block that PushLevel made itself; "base" was declared there.
  EXPECT_EQ(Tags(table), (std::vector<std::int32_t>{-1, 0, 1, 2}));
  EXPECT_EQ(ValueOf(table, "inner"), 2);

  // Closes 2 and then 1, since both are at least 1, and stops at 0. "inner" lived in block 1 and
  // goes with it.
  table.PopBlocks(1);
  EXPECT_EQ(Tags(table), (std::vector<std::int32_t>{-1, 0}));
  EXPECT_EQ(table.Find("inner"), nullptr);
  table.PushBlock(3);
  // 3 and 0 are both at least 0, so two blocks close and only the level's own block is left.
  table.PopBlocks(0);
  EXPECT_EQ(Tags(table), (std::vector<std::int32_t>{-1}));
  EXPECT_EQ(ValueOf(table, "base"), 1);
  // Even the level's own block can be closed this way; the level itself stays, with an empty block
  // list.
  table.PopBlocks(-1);
  EXPECT_TRUE(table.GetLevels().back()->GetBlocks().empty());
  // Without a block nothing is declared or found.
  table.Declare("lost", TypedInt(3));
  EXPECT_EQ(table.Find("lost"), nullptr);
  EXPECT_EQ(table.TopBlockSize(), 0);
}

TEST_F(VariableTableTest, LookupsStayInTheInnermostLevel) {
  CScriptVariableTable table;
  table.PushLevel();
  table.Declare("x", TypedInt(1));
  table.PushBlock(0);
  table.Declare("x", TypedInt(2));  // shadows
  EXPECT_TRUE(table.Contains("x"));
  EXPECT_EQ(ValueOf(table, "x"), 2);
  table.Declare("x", TypedInt(3));  // overwrites within the block
  // Only the top block counts: the outer "x" is not included, and the second declaration replaced
  // the first instead of adding to it.
  EXPECT_EQ(table.TopBlockSize(), 1);
  EXPECT_EQ(ValueOf(table, "x"), 3);

  table.PushLevel();  // a callee sees nothing of its caller
  EXPECT_EQ(table.Find("x"), nullptr);
  EXPECT_FALSE(table.Contains("x"));
  table.PopLevel();
  EXPECT_EQ(ValueOf(table, "x"), 3);
  // Dropping the block removes the shadowing 3 and uncovers the 1 declared in the level's first
  // block.
  table.PopBlocks(0);
  EXPECT_EQ(ValueOf(table, "x"), 1);
  EXPECT_FALSE(table.Contains("y"));
}

TEST_F(VariableTableTest, EmptyTableAnswersNothing) {
  CScriptVariableTable table;
  // Lookups on a table without levels answer quietly, whereas Declare in the same state is an
  // internal error.
  EXPECT_EQ(table.Find("x"), nullptr);
  EXPECT_FALSE(table.Contains("x"));
  EXPECT_EQ(table.TopBlockSize(), 0);
}

TEST_F(VariableTableTest, InternalErrors) {
  struct Case {
    const char* what;
    std::function<void(CScriptVariableTable&)> call;
    // Tells the failures apart, as the other number is the same for all cases: PopBlocks gives 161
    // without a level but 168 without a block.
    int line;
  };
  const std::vector<Case> cases = {
      {"Declare without level", [](auto& t) { t.Declare("x", TypedInt(1)); }, 61},
      {"PopLevel without level", [](auto& t) { t.PopLevel(); }, 131},
      {"PushBlock without level", [](auto& t) { t.PushBlock(0); }, 146},
      {"PopBlocks without level", [](auto& t) { t.PopBlocks(0); }, 161},
      {"PopBlocks without block",
       [](auto& t) {
         t.PushLevel();
         // The first call legitimately removes the block made by PushLevel, so it is the second
         // that finds a level with nothing to close.
         t.PopBlocks(-1);
         t.PopBlocks(-1);
       },
       168},
      {"ReserveLevel twice",
       [](auto& t) {
         t.ReserveLevel();
         t.ReserveLevel();
       },
       199},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CScriptVariableTable table;
    ExpectInternalError([&] { c.call(table); }, 20734, c.line);
  }
}

TEST_F(VariableTableTest, CopyAndClear) {
  CScriptVariableTable table;
  table.PushLevel();
  table.Declare("x", TypedInt(1));
  // Reserved before the copy is taken, so that the copy has a pending reservation to carry over.
  table.ReserveLevel();
  CScriptVariableTable copy = table;
  // Changes the original only; the copy still reading 1 shows that the two tables share no values.
  table.Find("x")->TrySet(MakeIntValue(5));
  EXPECT_EQ(ValueOf(copy, "x"), 1);
  EXPECT_TRUE(copy.IsPending());
  table.Clear();
  EXPECT_TRUE(table.GetLevels().empty());
  EXPECT_FALSE(table.IsPending());
}

TEST_F(VariableTableTest, StreamFormatOfLevelsAndBlocks) {
  CScriptVariableTable table;
  table.PushLevel();
  // Declared before "a" on purpose: the stream must come out sorted by name, not in order of
  // declaration.
  table.Declare("b", TypedInt(2));
  table.Declare("a", CScriptTypedValue(CScriptType(kKindString), MakeStringValue("s")));
  table.PushBlock(4);
  CScriptCallLevel& level = *table.GetLevels().back();

  CBinaryStream out(true);
  level.Serialize(out);
  // Blocks in order; variables in ascending name order, each as name, declared type, value.
  const Bytes expected = Cat({Ints({2, -1, 2}), Text("a"), Ints({kKindString, kKindString}), Text("s"), Text("b"),
                              Ints({kKindInt, kKindInt, 2}), Ints({4, 0})});
  // The leading 2, -1, 2 are the block count, the first block's tag and its number of variables;
  // the closing 4, 0 is the second block, tag 4 with no variables.
  EXPECT_EQ(out.GetData(), expected);
  WriteCorpusSeed("SavedRecords", "call-level", expected);
  CBinaryStream block(true);
  level.GetBlocks()[0]->Serialize(block);
  WriteCorpusSeed("SavedRecords", "block-scope", block.GetData());

  Bytes data = expected;
  CBinaryStream in(false, &data);
  CScriptCallLevel back;
  // Loading must replace what the level held: with this block kept there would be three blocks
  // afterwards, not two.
  back.GetBlocks().push_back(std::make_unique<CScriptBlockScope>(9));
  back.Serialize(in);
  ASSERT_EQ(back.GetBlocks().size(), 2u);
  EXPECT_EQ(back.GetBlocks()[0]->GetTag(), -1);
  EXPECT_EQ(back.GetBlocks()[0]->GetVariables().at("b").GetValue().GetInt(), 2);
  EXPECT_EQ(back.GetBlocks()[1]->GetTag(), 4);

  // A count beyond the data is the stream's read error, not an allocation.
  Bytes damaged = Ints({0x7FFFFFFF, -1, 0});
  // The count promises 0x7FFFFFFF blocks but the data holds one empty block, so reading runs dry
  // at the second.
  CBinaryStream bad(false, &damaged);
  CScriptCallLevel broken;
  EXPECT_THROW(broken.Serialize(bad), CException_IO);
}

}  // namespace
