/*
 * Checks how script values, typed values and named stores are saved as bytes and read back. Layout
 * tests compare the written bytes with hand-built ones, which guards data that has already been
 * saved; round trips then cover nested values for which spelling out the bytes would be unwieldy.
 * Failures fall into two groups: a kind that cannot be stored is an internal error, while data
 * that ends early or nests too deeply is a CException_IO.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "05-script/CDecorRef.h"
#include "05-script/CNamedValueStore.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptMap.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/CScriptVector.h"
#include "ScriptTestSupport.h"
#include "support/CorpusSeeds.h"

namespace {

class ValueSerializationTest : public ScriptBoxTest {};

// Copies the double as it lies in memory, so the expected bytes follow the byte order of the
// machine running the test.
Bytes DoubleBytes(double x) {
  Bytes bytes(8);
  std::memcpy(bytes.data(), &x, 8);
  return bytes;
}

// The members are added as b and then a, so the layout test can show that they are written in name
// order.
CScriptValue TwoMemberStruct() {
  CScriptStruct members;
  members.SetMember("b", CScriptTypedValue(CScriptType(kKindInt), MakeIntValue(2)));
  members.SetMember("a", CScriptTypedValue(CScriptType(kKindString), MakeStringValue("x")));
  CScriptValue value;
  value.SetStruct("S", members);
  return value;
}

CScriptValue GoCommand() {
  CScriptCommand command("Go");
  command.AddInt("n", 7);
  command.AddString("s", "t");
  return MakeCommandValue(command);
}

TEST_F(ValueSerializationTest, Layouts) {
  // A value is its type followed by its payload. For the list, 201, 1, 2 is list<int>, the next 2
  // is the count, and each element is a whole value with its own kind: 2, 1 and 2, 2. Elements
  // repeat their kind even when the container declares it, since a variant container needs it.
  // Sets and maps are written in sorted order, so 9, 3 comes out as 3, 9. Struct members also
  // carry a declared type, hence the 6, 6 before the text x; command arguments do not.
  const std::pair<CScriptValue, Bytes> cases[] = {
      {MakeIntValue(7), Bytes{2, 0, 0, 0, 7, 0, 0, 0}},
      {MakeBoolValue(true), Bytes{1, 0, 0, 0, 1}},
      {MakeStringValue("ab"), Bytes{6, 0, 0, 0, 0x61, 0x62, 0}},
      {MakeColorValue(0x80FF0010u), Bytes{5, 0, 0, 0, 0x10, 0x00, 0xFF, 0x80}},
      {MakeFloatValue(2.5), Cat({Ints({3}), DoubleBytes(2.5)})},
      {MakePercentValue(50.0), Cat({Ints({4}), DoubleBytes(50.0)})},
      {CScriptValue(), Ints({0})},
      {Filled(ListOf(kKindInt), {MakeIntValue(1), MakeIntValue(2)}), Ints({201, 1, 2, 2, 2, 1, 2, 2})},
      {Filled(SetOf(kKindInt), {MakeIntValue(9), MakeIntValue(3)}), Ints({202, 1, 2, 2, 2, 3, 2, 9})},
      {FilledMap(MapOf(kKindInt, kKindInt), {{MakeIntValue(5), MakeIntValue(50)}, {MakeIntValue(1), MakeIntValue(10)}}),
       Ints({203, 2, 2, 2, 2, 2, 1, 2, 10, 2, 5, 2, 50})},
      // Members in name order, each with its declared type and then its whole value.
      {TwoMemberStruct(),
       Cat({Ints({101}), Text("S"), Ints({2}), Text("a"), Ints({6, 6}), Text("x"), Text("b"), Ints({2, 2, 2})})},
      {GoCommand(),
       Cat({Ints({100}), Text("Go"), Ints({2}), Text("n"), Ints({2, 7}), Text("s"), Ints({6}), Text("t")})},
  };
  for (const auto& [value, bytes] : cases) {
    EXPECT_EQ(Written(value), bytes) << value.ToDebugString();
  }
}

TEST_F(ValueSerializationTest, RoundTripsOfEveryStorableKind) {
  const CScriptValue listOfInts = Filled(ListOf(kKindInt), {MakeIntValue(1), MakeIntValue(2)});
  CScriptType listOfLists(kKindList);
  listOfLists.AddElementType(ListOf(kKindInt));
  CScriptType mapOfVectors(kKindMap);
  mapOfVectors.AddElementType(CScriptType(kKindString));
  mapOfVectors.AddElementType(VectorOf(kKindVariant));
  const CScriptValue values[] = {
      CScriptValue(),
      MakeBoolValue(false),
      MakeIntValue(-2147483647 - 1),
      MakeFloatValue(-0.1),
      MakePercentValue(12.5),
      MakeColorValue(0xDEADBEEF),
      MakeStringValue(Sjis("日本語")),
      GoCommand(),
      TwoMemberStruct(),
      Filled(VectorOf(kKindString), {MakeStringValue("a"), MakeStringValue("")}),
      listOfInts,
      Filled(SetOf(kKindVariant), {MakeFloatValue(1.0), MakeIntValue(3), MakeStringValue("s")}),
      Filled(listOfLists, {listOfInts, Filled(ListOf(kKindInt), {})}),
      FilledMap(mapOfVectors, {{MakeStringValue("k"), Filled(VectorOf(kKindVariant), {GoCommand(), listOfInts})},
                               {MakeStringValue("e"), Filled(VectorOf(kKindVariant), {})}}),
  };
  for (const CScriptValue& value : values) {
    // Writing the value read back must give the same bytes again. This catches differences the
    // debug text hides, such as digits of a float that it does not show.
    const Bytes bytes = Written(value);
    const CScriptValue back = ReadBack<CScriptValue>(bytes);
    EXPECT_TRUE(CScriptType::IsSame(back.GetType(), value.GetType())) << value.ToDebugString();
    EXPECT_EQ(back.ToDebugString(), value.ToDebugString());
    EXPECT_EQ(Written(back), bytes) << value.ToDebugString();
    // Struct values and empty values are left out because comparing two separate ones with IsEqual
    // is an internal error. The struct is compared after the loop through its payload, which has a
    // comparison of its own.
    if (value.GetKind() != kKindStruct && !value.IsEmpty()) {
      EXPECT_TRUE(back.IsEqual(value)) << value.ToDebugString();
    }
  }
  EXPECT_TRUE(ReadBack<CScriptValue>(Written(TwoMemberStruct())).GetStruct()->IsEqual(*TwoMemberStruct().GetStruct()));
}

TEST_F(ValueSerializationTest, ReadingMergesRepeatedKeysAndKeepsElementTypes) {
  // A set drops an element equivalent to one already read; a map keeps the later value of a repeated key.
  EXPECT_EQ(ReadBack<CScriptValue>(Ints({202, 1, 2, 3, 2, 4, 2, 4, 2, 1})).ToDebugString(), "set<int>{1, 4}");
  // The count says two entries, both with key 1: the value 10 is read first and then replaced by
  // 20.
  EXPECT_EQ(ReadBack<CScriptValue>(Ints({203, 2, 2, 2, 2, 2, 1, 2, 10, 2, 1, 2, 20})).ToDebugString(),
            "map<int, int>{1=20}");
  // A negative count reads nothing.
  EXPECT_EQ(ReadBack<CScriptValue>(Ints({201, 1, 2, -5})).ToDebugString(), "list<int>{}");

  // An empty vector read back still fills resize with its own element type, so it stays storable.
  CScriptValue vector = ReadBack<CScriptValue>(Written(CScriptValue(VectorOf(kKindInt))));
  EXPECT_EQ(vector.ToDebugString(), "vector<int>{}");
  vector.GetVector()->Resize(2);
  EXPECT_EQ(vector.ToDebugString(), "vector<int>{0, 0}");
  EXPECT_NO_THROW(Written(vector));
}

TEST_F(ValueSerializationTest, UnstorableValuesAreInternalErrors) {
  CTestNode node;
  CScriptValue decor;
  decor.SetDecor(CDecorRef(&node));
  // Writing refuses decor and the kinds without a payload. The list further down can be built with
  // a decor inside; it is refused only when the writer reaches that element.
  ExpectInternalError([&] { Written(decor); }, 20738, 281);
  ExpectInternalError([] { Written(MakeVoidValue()); }, 20738, 285);
  ExpectInternalError([] { Written(CScriptValue(CScriptType(kKindVariant))); }, 20738, 285);
  ExpectInternalError([&] { Written(Filled(CScriptType::MakeContainer(kKindList, kKindDecor), {decor})); }, 20738, 281);
  // A kind that was read whole but cannot be stored is an internal error and not a CException_IO,
  // and this covers decor, void and a number that names no kind.
  ExpectInternalError([] { ReadBack<CScriptValue>(Ints({102})); }, 20738, 325);
  ExpectInternalError([] { ReadBack<CScriptValue>(Ints({1000})); }, 20738, 332);
  ExpectInternalError([] { ReadBack<CScriptValue>(Ints({7, 0})); }, 20738, 332);
}

TEST_F(ValueSerializationTest, DamagedDataIsAReadError) {
  const Bytes cases[] = {
      Bytes{2, 0, 0, 0, 7, 0, 0},                                      // int cut short
      Bytes{6, 0, 0, 0, 'a', 'b'},                                     // string without its 0 byte
      Ints({201, 1, 2, 1000000}),                                      // count beyond the data
      Ints({203, 2, 2, 2, 1, 2, 1}),                                   // map entry without value
      Cat({Ints({100}), Text("Go"), Ints({3})}),                       // command without its arguments
      Cat({Ints({101}), Text("S"), Ints({1}), Text("m"), Ints({2})}),  // member without value
  };
  for (const Bytes& bytes : cases) {
    EXPECT_THROW(ReadBack<CScriptValue>(bytes), CException_IO);
  }
  // Values nested far deeper than scripts build are refused before the stack is at risk.
  Bytes deep;
  // Each level is a list whose element type is a plain list, with a count of 1, and the next level
  // is that one element. The type stays two deep throughout while the values nest 50,000 deep, so
  // a limit on type depth alone would not stop this.
  for (int i = 0; i < 50000; ++i) {
    const Bytes level = Ints({201, 1, 201, 0, 1});
    deep.insert(deep.end(), level.begin(), level.end());
  }
  EXPECT_THROW(ReadBack<CScriptValue>(deep), CException_IO);
}

TEST_F(ValueSerializationTest, TypedValuesAndNamedStores) {
  const CScriptTypedValue typed(CScriptType(kKindVariant), MakeIntValue(4));
  // The declared type comes first and then the value with its own type: 1001 for variant, then 2,
  // 4 for int 4. Reading has to keep the two apart, or the value would come back declared as int.
  EXPECT_EQ(Written(typed), Ints({1001, 2, 4}));
  WriteCorpusSeed("SavedRecords", "typed-value", Written(typed));
  const CScriptTypedValue back = ReadBack<CScriptTypedValue>(Written(typed));
  EXPECT_EQ(back.GetType().GetKind(), kKindVariant);
  EXPECT_EQ(back.GetValue().GetInt(), 4);

  CNamedValueStore store;
  EXPECT_EQ(Written(store), Ints({0}));
  EXPECT_TRUE(ReadBack<CNamedValueStore>(Ints({0})).GetEntries().empty());
  // Names differ by case, so b and B are two entries, and setting b again replaces its value.
  // Entries are written in byte order of their names, which puts B before b.
  store.Set("b", MakeIntValue(1));
  store.Set("B", MakeStringValue("x"));
  store.Set("b", MakeIntValue(2));
  EXPECT_EQ(store.GetEntries().size(), 2u);
  WriteCorpusSeed("SavedRecords", "named-values", Written(store));
  EXPECT_EQ(Written(store), Cat({Ints({2}), Text("B"), Ints({6}), Text("x"), Text("b"), Ints({2, 2})}));
  const CNamedValueStore storeBack = ReadBack<CNamedValueStore>(Written(store));
  // The loop below steps x along the second store without testing for its end, so the sizes have
  // to agree before it starts.
  ASSERT_EQ(storeBack.GetEntries().size(), 2u);
  auto x = storeBack.GetEntries().begin();
  for (const auto& [name, value] : store.GetEntries()) {
    EXPECT_EQ(x->first, name);
    EXPECT_TRUE(x->second.IsEqual(value));
    ++x;
  }
  // A repeated name keeps the later value.
  EXPECT_EQ(ReadBack<CNamedValueStore>(Cat({Ints({2}), Text("a"), Ints({2, 1}), Text("a"), Ints({2, 5})}))
                .Find("a")
                ->GetInt(),
            5);
  // The count announces two entries but the data ends after one, so the read must fail and not
  // return a store with a single entry.
  EXPECT_THROW(ReadBack<CNamedValueStore>(Cat({Ints({2}), Text("a"), Ints({2, 1})})), CException_IO);
}

}  // namespace
