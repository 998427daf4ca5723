/*
 * Exercises the methods that scripts call on list, map, set and vector values, from two sides: the
 * signature, which gives a result type for argument types, and the real call on a value. Call and
 * Type turn results and refusals into text, so both compare the same way. Most tests build up one
 * container and check its debug text between calls, so their lines depend on the state left by
 * those above. The last test covers element types derived from contents, equality, and the order
 * of whole containers.
 */
#include <gtest/gtest.h>

#include "02-base/serial/CBinaryStream.h"
#include "05-script/CScriptList.h"
#include "05-script/CScriptMap.h"
#include "05-script/CScriptSet.h"
#include "05-script/CScriptVector.h"
#include "05-script/ScriptMethod.h"
#include "ScriptTestSupport.h"

namespace {

class ContainerMethodsTest : public ScriptBoxTest {
 protected:
  // Calls the method and returns the result's text, "op" when it throws CException_Operate.
  std::string Call(CScriptValue& container, std::string_view name, std::initializer_list<CScriptValue> args = {}) {
    const std::vector<CScriptValue> values(args);
    // Methods without a result, such as clear, show up as "?" in the returned text.
    CScriptValue result;
    try {
      container.GetMethodTarget()->CallMethod(result, name, values);
    } catch (const CException_Operate& e) {
      EXPECT_TRUE(e.GetMessage().empty());
      return "op";
    }
    return result.ToDebugString();
  }

  // The method's result type for these argument types, "op" when the signature refuses them.
  static std::string Type(const CScriptType& container, std::string_view name,
                          std::initializer_list<CScriptType> argTypes = {}) {
    const std::vector<CScriptType> types(argTypes);
    try {
      // A name the container lacks is not refused but gives a type printed as "unknown"; the
      // exception is for wrong arguments to a known method.
      return GetValueMethodType(container, name, types).ToString();
    } catch (const CException_Operate&) {
      return "op";
    }
  }
};

const CScriptValue k1 = MakeIntValue(1);
const CScriptValue k2 = MakeIntValue(2);
const CScriptValue k3 = MakeIntValue(3);

TEST_F(ContainerMethodsTest, Signatures) {
  const CScriptType i(kKindInt), s(kKindString), v(kKindVariant);
  const CScriptType list = ListOf(kKindString);
  const CScriptType map = MapOf(kKindString, kKindFloat);
  const CScriptType set = SetOf(kKindInt);
  const CScriptType vector = VectorOf(kKindColor);
  struct Case {
    CScriptType container;
    const char* name;
    // An initializer_list only points at its elements. They live as long as the table because Case
    // is an aggregate initialised with braces; giving Case a constructor would end that and leave
    // the lists dangling.
    std::initializer_list<CScriptType> args;
    const char* result;
  };
  // Names must match exactly: "erace" and "IsExist" are methods, "erase" and "isExist" are not.
  // Element types are not converted, so a map of floats refuses an int value. A variant element
  // accepts a whole list, but the argument count still has to fit, so push_back with two ints is
  // refused.
  const Case cases[] = {
      {list, "size", {}, "int"},
      {list, "push_front", {s}, "void"},
      {list, "push_back", {i}, "op"},
      {list, "pop_front", {}, "void"},
      {list, "pop_back", {s}, "op"},
      {list, "at", {i}, "string"},
      {list, "at", {s}, "op"},
      {list, "front", {}, "string"},
      {list, "back", {}, "string"},
      {list, "erace", {i}, "void"},
      {list, "clear", {}, "void"},
      {list, "erase", {i}, "unknown"},
      {map, "size", {}, "int"},
      {map, "insert", {s, CScriptType(kKindFloat)}, "void"},
      {map, "insert", {s, i}, "op"},
      {map, "at", {s}, "float"},
      {map, "key", {i}, "string"},
      {map, "value", {i}, "float"},
      {map, "erace", {s}, "void"},
      {map, "clear", {}, "void"},
      {map, "IsExist", {s}, "bool"},
      {map, "IsExist", {i}, "op"},
      {set, "size", {}, "int"},
      {set, "insert", {i}, "void"},
      {set, "at", {i}, "int"},
      {set, "erace", {i}, "void"},
      {set, "clear", {}, "void"},
      {set, "IsExist", {i}, "bool"},
      {set, "isExist", {i}, "unknown"},
      {vector, "size", {}, "int"},
      {vector, "resize", {i}, "void"},
      {vector, "push_back", {CScriptType(kKindColor)}, "void"},
      {vector, "clear", {}, "void"},
      {vector, "at", {i}, "unknown"},
      {ListOf(kKindVariant), "push_back", {list}, "void"},
      {VectorOf(kKindVariant), "push_back", {i, i}, "op"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Type(c.container, c.name, c.args), c.result) << c.container.ToString() << "." << c.name;
  }
}

TEST_F(ContainerMethodsTest, List) {
  CScriptValue list(ListOf(kKindInt));
  // Removing from an empty list does nothing, whereas front and back would have to give an element
  // and therefore refuse.
  EXPECT_EQ(Call(list, "pop_front"), "?");
  EXPECT_EQ(Call(list, "pop_back"), "?");
  EXPECT_EQ(Call(list, "clear"), "?");
  EXPECT_EQ(Call(list, "front"), "op");
  EXPECT_EQ(Call(list, "back"), "op");
  Call(list, "push_back", {k2});
  Call(list, "push_front", {k1});
  Call(list, "push_back", {k3});
  EXPECT_EQ(list.ToDebugString(), "list<int>{1, 2, 3}");
  EXPECT_EQ(Call(list, "size"), "3");
  EXPECT_EQ(Call(list, "at", {MakeIntValue(1)}), "2");
  // Indexes start at 0, so with three elements index 3 is the first one out of range.
  EXPECT_EQ(Call(list, "at", {MakeIntValue(3)}), "op");
  EXPECT_EQ(Call(list, "front"), "1");
  EXPECT_EQ(Call(list, "back"), "3");
  // erace takes an index here and ignores one outside the list, where at refuses it.
  Call(list, "erace", {MakeIntValue(-1)});
  Call(list, "erace", {MakeIntValue(3)});
  EXPECT_EQ(list.ToDebugString(), "list<int>{1, 2, 3}");
  // Index 1 removes the 2 and leaves {1, 3}; pop_front then leaves {3}.
  Call(list, "erace", {MakeIntValue(1)});
  Call(list, "pop_front");
  EXPECT_EQ(list.ToDebugString(), "list<int>{3}");
  Call(list, "clear");
  EXPECT_EQ(Call(list, "size"), "0");
}

TEST_F(ContainerMethodsTest, Map) {
  CScriptValue map(MapOf(kKindString, kKindInt));
  Call(map, "insert", {MakeStringValue("b"), k2});
  Call(map, "insert", {MakeStringValue("a"), k1});
  // Inserting an existing key replaces its value: "b" goes from 2 to 3 and the size stays 2. "a"
  // is listed first although it was inserted later.
  Call(map, "insert", {MakeStringValue("b"), k3});
  EXPECT_EQ(map.ToDebugString(), "map<string, int>{\"a\"=1, \"b\"=3}");
  EXPECT_EQ(Call(map, "size"), "2");
  EXPECT_EQ(Call(map, "IsExist", {MakeStringValue("b")}), "true");
  EXPECT_EQ(Call(map, "at", {MakeStringValue("b")}), "3");
  // key(i) and value(i) belong to the same entry, in ascending key order.
  int i = 0;
  for (const auto& [key, value] : map.GetMap()->GetEntries()) {
    EXPECT_EQ(Call(map, "key", {MakeIntValue(i)}), key.ToDebugString());
    EXPECT_EQ(Call(map, "value", {MakeIntValue(i)}), value.ToDebugString());
    ++i;
  }
  // The loop compares the methods only with the map's own iteration; these lines fix the first key
  // and the bounds. Index 2 equals the size and is already outside.
  EXPECT_EQ(Call(map, "key", {MakeIntValue(0)}), "\"a\"");
  EXPECT_EQ(Call(map, "key", {MakeIntValue(2)}), "op");
  EXPECT_EQ(Call(map, "value", {MakeIntValue(-1)}), "op");
  // A missing key is an internal error in at, not the refusal that key and value give for a bad
  // index. erace below simply ignores such a key.
  ExpectInternalError([&] { Call(map, "at", {MakeStringValue("zz")}); }, 20742, 70);
  Call(map, "erace", {MakeStringValue("zz")});
  Call(map, "erace", {MakeStringValue("a")});
  EXPECT_EQ(map.ToDebugString(), "map<string, int>{\"b\"=3}");
  Call(map, "clear");
  EXPECT_EQ(Call(map, "IsExist", {MakeStringValue("b")}), "false");
}

TEST_F(ContainerMethodsTest, SetAndVector) {
  CScriptValue set(SetOf(kKindInt));
  // The second 1 is a duplicate and is dropped, so four inserts leave three elements, and at
  // counts through them in ascending order.
  for (const CScriptValue& v : {k3, k1, k2, k1}) {
    Call(set, "insert", {v});
  }
  EXPECT_EQ(set.ToDebugString(), "set<int>{1, 2, 3}");
  EXPECT_EQ(Call(set, "at", {MakeIntValue(0)}), "1");
  EXPECT_EQ(Call(set, "at", {MakeIntValue(2)}), "3");
  EXPECT_EQ(Call(set, "at", {MakeIntValue(3)}), "op");
  // For a set, erace takes the element and not an index: the 2 goes, while index 2 would have been
  // the 3.
  Call(set, "erace", {k2});
  EXPECT_EQ(Call(set, "IsExist", {k2}), "false");
  EXPECT_EQ(Call(set, "size"), "2");

  // A set of variants orders by kind first: every int before every float.
  CScriptValue mixed(SetOf(kKindVariant));
  for (const CScriptValue& v : {MakeFloatValue(0.5), MakeIntValue(9), MakeStringValue("a"), MakeIntValue(1)}) {
    Call(mixed, "insert", {v});
  }
  EXPECT_EQ(mixed.ToDebugString(), "set<variant>{1, 9, 0.5, \"a\"}");

  CScriptValue vector(VectorOf(kKindInt));
  Call(vector, "push_back", {k1});
  Call(vector, "push_back", {k2});
  // Growing from two to four elements fills the new places with 0; shrinking to one cuts from the
  // end.
  Call(vector, "resize", {MakeIntValue(4)});
  EXPECT_EQ(vector.ToDebugString(), "vector<int>{1, 2, 0, 0}");
  Call(vector, "resize", {MakeIntValue(1)});
  EXPECT_EQ(vector.ToDebugString(), "vector<int>{1}");
  // A negative size is taken as 0 and not refused.
  Call(vector, "resize", {MakeIntValue(-3)});
  EXPECT_EQ(Call(vector, "size"), "0");
  // The C++ accessor answers an index outside the vector with null.
  EXPECT_EQ(vector.GetVector()->At(0), nullptr);
  // A vector of variants fills with the variant default, int 0, which reads and saves like any value.
  CScriptValue variants(VectorOf(kKindVariant));
  Call(variants, "resize", {MakeIntValue(2)});
  EXPECT_EQ(variants.ToDebugString(), "vector<variant>{0, 0}");
  CBinaryStream saved(true);
  variants.Serialize(saved);
  CBinaryStream load(false, &saved.GetData());
  // The target starts without a type, so the container type has to come from the saved data along
  // with the elements.
  CScriptValue loaded;
  loaded.Serialize(load);
  EXPECT_TRUE(loaded.IsEqual(variants));
  // An element keeps its address while others are appended.
  Call(vector, "push_back", {k1});
  // The pointer is held across 1000 appends. Storage that moves its elements when it grows, as
  // std::vector does, would break this.
  const CScriptValue* first = vector.GetVector()->At(0);
  for (int i = 0; i < 1000; ++i) {
    Call(vector, "push_back", {k2});
  }
  EXPECT_EQ(vector.GetVector()->At(0), first);
}

TEST_F(ContainerMethodsTest, ElementTypesEqualityAndOrder) {
  // Without a declared element type the contents decide: two ints give int, an int with a float
  // gives variant, and so does an empty vector.
  EXPECT_EQ(Filled(CScriptType(kKindVector), {k1, k2}).GetVector()->GetElementType().ToString(), "int");
  EXPECT_EQ(Filled(CScriptType(kKindVector), {k1, MakeFloatValue(2.0)}).GetVector()->GetElementType().ToString(),
            "variant");
  EXPECT_EQ(Filled(CScriptType(kKindVector), {}).GetVector()->GetElementType().ToString(), "variant");
  const CScriptValue noTypes = FilledMap(CScriptType(kKindMap), {{MakeStringValue("a"), k1}});
  EXPECT_EQ(noTypes.ToDebugString(), "map<string, int>{\"a\"=1}");

  const CScriptType listType = ListOf(kKindInt);
  const CScriptValue l12 = Filled(listType, {k1, k2});
  const CScriptValue l13 = Filled(listType, {k1, k3});
  const CScriptValue l120 = Filled(listType, {k1, k2, MakeIntValue(0)});
  EXPECT_TRUE(l12.IsEqual(Filled(listType, {k1, k2})));
  EXPECT_FALSE(l12.IsEqual(l13));
  EXPECT_TRUE(CScriptValue::Less(l12, l13));
  // {1, 2} is a prefix of {1, 2, 0}, and the shorter list comes first even though the extra
  // element is just 0.
  EXPECT_TRUE(CScriptValue::Less(l12, l120));
  EXPECT_FALSE(CScriptValue::Less(l120, l12));
  // The order has to be strict: a value that were less than itself could not be recognised as a
  // duplicate in an ordered set.
  EXPECT_FALSE(CScriptValue::Less(l12, l12));
  EXPECT_TRUE(CScriptValue::LessOrEqual(l12, Filled(listType, {k1, k2})));
  EXPECT_TRUE(CScriptValue::LessOrEqual(l12, l12));
  EXPECT_FALSE(CScriptValue::LessOrEqual(l13, l12));

  const CScriptType mapType = MapOf(kKindInt, kKindInt);
  const CScriptValue m = FilledMap(mapType, {{k1, k1}, {k2, k2}});
  // Entries are compared in key order. Here key 2 is equal and its value decides, 2 against 3; in
  // the next line key 2 against 3 decides, although the value 2 is greater than 1.
  EXPECT_TRUE(CScriptValue::Less(m, FilledMap(mapType, {{k1, k1}, {k2, k3}})));
  EXPECT_TRUE(CScriptValue::Less(m, FilledMap(mapType, {{k1, k1}, {k3, k1}})));
  EXPECT_FALSE(CScriptValue::Less(m, FilledMap(mapType, {{k1, k1}})));
  // The order of insertion has no influence on equality.
  EXPECT_TRUE(m.IsEqual(FilledMap(mapType, {{k2, k2}, {k1, k1}})));

  // Sets of lists order by the list order.
  CScriptValue setOfLists{CScriptType(kKindSet)};
  Call(setOfLists, "insert", {l13});
  Call(setOfLists, "insert", {l12});
  // Equal in content to l12, so it is dropped although it is a separate list.
  Call(setOfLists, "insert", {Filled(listType, {k1, k2})});
  EXPECT_EQ(setOfLists.ToDebugString(), "set<list<int>>{list<int>{1, 2}, list<int>{1, 3}}");
}

}  // namespace
