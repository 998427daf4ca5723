/*
 * Checks how script structs compare, copy themselves and report changed members, and how member
 * maps and owned lists pass through a binary stream. Each test builds its own structs, stores or
 * bytes and compares the outcome with literal values, so the tests share no state.
 */
#include <gtest/gtest.h>

#include "05-script/CNamedValueStore.h"
#include "05-script/CScriptStruct.h"
#include "05-script/OwnedList.h"
#include "ScriptTestSupport.h"

namespace {

CScriptStruct Members(std::initializer_list<std::pair<std::string, CScriptTypedValue>> members) {
  CScriptStruct s;
  for (const auto& [name, member] : members) {
    s.SetMember(name, member);
  }
  return s;
}

CScriptTypedValue Str(const char* text) { return CScriptTypedValue(CScriptType(kKindString), MakeStringValue(text)); }

TEST(ScriptStructTest, LayoutAndEquality) {
  const CScriptStruct a = Members({{"x", TypedInt(1)}, {"s", Str("a")}});
  const CScriptStruct b = Members({{"x", TypedInt(2)}, {"s", Str("a")}});
  // c differs from a only in the kind of x and d only in a member name; either breaks the layout,
  // while the other value in b does not.
  const CScriptStruct c = Members({{"x", Str("1")}, {"s", Str("a")}});
  const CScriptStruct d = Members({{"y", TypedInt(1)}, {"s", Str("a")}});
  EXPECT_TRUE(a.HasSameLayout(b));
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_TRUE(a.IsEqual(Members({{"s", Str("a")}, {"x", TypedInt(1)}})));
  EXPECT_FALSE(a.HasSameLayout(c));
  EXPECT_FALSE(a.HasSameLayout(d));
  EXPECT_FALSE(a.HasSameLayout(Members({{"x", TypedInt(1)}})));

  CScriptStruct self = a;
  // Self-assignment has to keep the members; an Assign that cleared the target before reading the
  // source would lose them here.
  self.Assign(self);
  EXPECT_TRUE(self.IsEqual(a));
  self.Assign(b);
  EXPECT_TRUE(self.IsEqual(b));
}

TEST(ScriptStructTest, ChangeTracking) {
  const CScriptStruct baseline = Members({{"a", TypedInt(1)}, {"b", TypedInt(2)}, {"c", Str("x")}});
  CNamedValueStore store;
  store.Set("stale", MakeIntValue(0));
  // Comparing the baseline with itself finds no change, and the empty store shows that earlier
  // entries such as "stale" are dropped.
  EXPECT_EQ(CScriptStruct::CollectChangedValues(baseline, store, baseline), 0);
  EXPECT_TRUE(store.GetEntries().empty());

  CScriptStruct current = baseline;
  current.FindMember("b")->TrySet(MakeIntValue(5));
  EXPECT_EQ(CScriptStruct::CollectChangedValues(baseline, store, current), 0);
  ASSERT_EQ(store.GetEntries().size(), 1u);
  EXPECT_EQ(store.Find("b")->GetInt(), 5);

  // The changes found before a mismatch stay in the store.
  current.SetMember("c", TypedInt(0));
  // b is still recorded as 5, but c went from string to int, which gives 2; a baseline member that
  // is absent gives 1, as below.
  EXPECT_EQ(CScriptStruct::CollectChangedValues(baseline, store, current), 2);
  EXPECT_EQ(store.GetEntries().size(), 1u);
  EXPECT_EQ(CScriptStruct::CollectChangedValues(baseline, store, Members({{"a", TypedInt(1)}, {"z", TypedInt(2)}})), 1);
  EXPECT_EQ(CScriptStruct::CollectChangedValues(baseline, store, Members({{"a", TypedInt(1)}})), 1);

  CScriptStruct target = Members({{"i", TypedInt(1)}, {"v", CScriptTypedValue(CScriptType(kKindVariant))}});
  CNamedValueStore stored;
  // A float does not go into the int member i, which stays 1; the variant v takes the 7, and a
  // name unknown to the target adds no member.
  stored.Set("i", MakeFloatValue(2.0));
  stored.Set("v", MakeIntValue(7));
  stored.Set("missing", MakeIntValue(1));
  CScriptStruct::ApplyStoredValues(stored, target);
  EXPECT_EQ(target.FindMember("i")->GetValue().ToDebugString(), "1");
  EXPECT_EQ(target.FindMember("v")->GetValue().ToDebugString(), "7");
  EXPECT_FALSE(target.HasMember("missing"));
}

TEST(ScriptStructTest, MemberMapsReadBackLaterNamesWin) {
  CMemberMap members;
  // The count is 2 and both entries are named "m"; the second, with the string "s", wins and one
  // member is left.
  Bytes data = Cat({Ints({2}), Text("m"), Ints({2, 2, 1}), Text("m"), Ints({6, 6}), Text("s")});
  CBinaryStream stream(false, &data);
  SerializeMemberMap(stream, members);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members.at("m").GetValue().ToDebugString(), "\"s\"");
}

// A saveable record with an owned list of records, as the block-scope table keeps them.
struct CTestRecord : CSerializable {
  std::int32_t tag = 0;
  void Serialize(CBinaryStream& stream) override { stream.Transfer(tag); }
};

TEST(ScriptStructTest, OwnedLists) {
  COwnedList<CTestRecord> list;
  CBinaryStream empty(true);
  SerializeOwnedList(empty, list, [] { return std::make_unique<CTestRecord>(); });
  EXPECT_EQ(empty.GetData(), Ints({0}));

  for (std::int32_t tag : {4, 9}) {
    list.push_back(std::make_unique<CTestRecord>());
    list.back()->tag = tag;
  }
  CBinaryStream out(true);
  SerializeOwnedList(out, list, [] { return std::make_unique<CTestRecord>(); });
  EXPECT_EQ(out.GetData(), Ints({2, 4, 9}));

  COwnedList<CTestRecord> back;
  // This record exists before reading; a size of 2 afterwards, not 3, shows that reading replaces
  // the old contents.
  back.push_back(std::make_unique<CTestRecord>());
  CBinaryStream in(false, &out.GetData());
  SerializeOwnedList(in, back, [] { return std::make_unique<CTestRecord>(); });
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1]->tag, 9);

  COwnedList<CTestRecord> copy;
  CopyOwnedList(copy, list);
  // The copy owns records of its own, so setting the source tag to 100 leaves the copied 4 alone.
  list[0]->tag = 100;
  EXPECT_EQ(copy[0]->tag, 4);
}

}  // namespace
