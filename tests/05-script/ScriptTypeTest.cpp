/*
 * Checks the kind numbers, text forms, comparison rules and saved layout of script types. Most
 * tests are tables whose rows run through one loop. Saving is checked from both sides: types are
 * written and compared with hand-built bytes, then read back and compared with the type they came
 * from. Bytes that end too early or nest too deeply must end in CException_IO.
 */
#include <gtest/gtest.h>

#include "02-base/errors/CException.h"
#include "05-script/CScriptType.h"
#include "ScriptTestSupport.h"

namespace {

// Takes the type by value, so setting the reference flag leaves the caller's object as it was and
// constants can be passed.
CScriptType Marked(CScriptType type) {
  type.SetReference(true);
  return type;
}

TEST(ScriptTypeTest, KindNames) {
  // The unknown rows sit at the edges of the runs of kinds: 0 and 7 around 1 to 6, 99 and 103
  // around 100 to 102, and 204 after 203. A new kind that takes one of these numbers has to change
  // its row here.
  const std::pair<std::int32_t, const char*> cases[] = {
      {1, "bool"},      {2, "int"},       {3, "float"},      {4, "percent"},  {5, "color"},   {6, "string"},
      {100, "command"}, {101, "struct"},  {102, "decor"},    {200, "vector"}, {201, "list"},  {202, "set"},
      {203, "map"},     {1000, "void"},   {1001, "variant"}, {0, "unknown"},  {7, "unknown"}, {99, "unknown"},
      {103, "unknown"}, {204, "unknown"}, {-1, "unknown"}};
  for (const auto& [kind, name] : cases) {
    EXPECT_EQ(CScriptType::KindName(kind), name) << kind;
  }
}

TEST(ScriptTypeTest, TextForms) {
  const CScriptType mapOfVector = CScriptType::MakeMap(CScriptType(kKindString), VectorOf(kKindInt));
  const std::pair<CScriptType, const char*> cases[] = {
      {CScriptType(), "unknown"},
      {CScriptType(kKindInt), "int"},
      {ListOf(kKindString), "list<string>"},
      {MapOf(kKindString, kKindInt), "map<string,int>"},
      {mapOfVector, "map<string,vector<int>>"},
      {CScriptType::MakeStruct("Point"), "struct"},
      {Marked(CScriptType(kKindInt)), "int*"},
      {Marked(ListOf(kKindInt)), "list<int>*"},
      {CScriptType::MakeContainer(kKindVector, kKindDecor), "vector<decor>"},
  };
  for (const auto& [type, text] : cases) {
    EXPECT_EQ(type.ToString(), text);
  }
}

TEST(ScriptTypeTest, IsSameAndAccepts) {
  const CScriptType intType(kKindInt);
  const CScriptType floatType(kKindFloat);
  const CScriptType variant(kKindVariant);
  struct Case {
    CScriptType a, b;
    bool same, accepts;  // IsSame(a, b), Accepts(declared a, actual b)
  };
  // Accepts is looser than IsSame only where the declared side says variant, alone or as an
  // element type, and even then void is refused. The container kind still has to match, so
  // vector<variant> refuses list<int>, and float does not take int. The reference flag plays no
  // part in either result.
  const Case cases[] = {
      {intType, intType, true, true},
      {intType, Marked(intType), true, true},
      {floatType, intType, false, false},
      {CScriptType::MakeStruct("A"), CScriptType::MakeStruct("B"), false, false},
      {CScriptType::MakeStruct("A"), CScriptType::MakeStruct("A"), true, true},
      {CScriptType(kKindList), ListOf(kKindInt), false, false},
      {ListOf(kKindInt), ListOf(kKindInt), true, true},
      {ListOf(kKindVariant), ListOf(kKindInt), false, true},
      {VectorOf(kKindVariant), ListOf(kKindInt), false, false},
      {variant, variant, true, true},
      {variant, CScriptType(kKindVoid), false, false},
      {variant, ListOf(kKindInt), false, true},
      {MapOf(kKindString, kKindVariant), MapOf(kKindString, kKindInt), false, true},
      {MapOf(kKindInt, kKindInt), MapOf(kKindString, kKindInt), false, false},
      {MapOf(kKindString, kKindInt), MapOf(kKindString, kKindInt), true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CScriptType::IsSame(c.a, c.b), c.same) << c.a.ToString() << " " << c.b.ToString();
    EXPECT_EQ(CScriptType::Accepts(c.a, c.b), c.accepts) << c.a.ToString() << " " << c.b.ToString();
  }
}

TEST(ScriptTypeTest, SerialisedLayout) {
  const CScriptType vectorOfMap = [] {
    CScriptType type(kKindVector);
    type.AddElementType(MapOf(kKindString, kKindInt));
    return type;
  }();
  // A type is written as its kind, then for a container the number of element types and each of
  // those in the same form. Here 200, 1 opens a vector with one element type, 203, 2 a map with
  // two, and 6, 2 are its string key and int value.
  EXPECT_EQ(Written(vectorOfMap), Ints({200, 1, 203, 2, 6, 2}));
  EXPECT_EQ(Written(CScriptType(kKindInt)), Ints({2}));
  EXPECT_EQ(Written(CScriptType::MakeStruct("Pt")), Cat({Ints({101}), Text("Pt")}));
  // The reference flag is not saved: the marked int gives the same single number as the plain one.
  EXPECT_EQ(Written(Marked(CScriptType(kKindInt))), Ints({2}));
}

TEST(ScriptTypeTest, RoundTrips) {
  const CScriptType types[] = {CScriptType::MakeStruct("Point"), ListOf(kKindInt),
                               CScriptType::MakeMap(CScriptType(kKindString), SetOf(kKindColor)),
                               CScriptType(kKindVoid)};
  for (const CScriptType& type : types) {
    const CScriptType back = ReadBack<CScriptType>(Written(type));
    EXPECT_TRUE(CScriptType::IsSame(back, type)) << type.ToString();
    EXPECT_EQ(back.GetStructName(), type.GetStructName());
  }
  // Reading clears the reference flag; a count of 0 or less reads no element types.
  Bytes data = Ints({201, -3});
  // The two numbers take four bytes each, so the read must stop at position 8. The target starts
  // as a marked list<int>, which shows that its old element type is dropped as well as its flag.
  CBinaryStream stream(false, &data);
  CScriptType type = Marked(ListOf(kKindInt));
  type.Serialize(stream);
  EXPECT_FALSE(type.IsReference());
  EXPECT_EQ(type.Count(), 0);
  EXPECT_EQ(stream.GetReadPosition(), 8u);
}

TEST(ScriptTypeTest, DamagedDataIsAReadError) {
  // In turn: a vector that announces two element types but holds one, a struct name without its
  // closing 0 byte, and half of a four-byte kind.
  const Bytes cases[] = {Ints({200, 2, 2}), Cat({Ints({101}), Bytes{'A', 'b'}}), Bytes{2, 0}};
  for (const Bytes& bytes : cases) {
    EXPECT_THROW(ReadBack<CScriptType>(bytes), CException_IO);
  }
  // Element types nested deeper than any script declares are refused before the stack is at risk.
  Bytes deep;
  // Each level is a vector with one element type, and the int added after the loop closes the
  // innermost one. The bytes are therefore complete, and depth alone is what causes the refusal.
  for (int i = 0; i < 100000; ++i) {
    const Bytes level = Ints({200, 1});
    deep.insert(deep.end(), level.begin(), level.end());
  }
  const Bytes tail = Ints({2});
  deep.insert(deep.end(), tail.begin(), tail.end());
  EXPECT_THROW(ReadBack<CScriptType>(deep), CException_IO);
}

}  // namespace
