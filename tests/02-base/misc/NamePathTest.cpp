#include <gtest/gtest.h>

#include <string>

#include "02-base/memory/PoolAllocator.h"
#include "02-base/misc/CObjectList.h"
#include "02-base/misc/FreePointerVector.h"
#include "02-base/misc/NamePath.h"
#include "support/SjisLiteral.h"

namespace {

TEST(NamePathTest, IsPathUnder) {
  EXPECT_FALSE(IsPathUnder("a/b", "a/bc"));
  EXPECT_TRUE(IsPathUnder("a/b", "a/b/c"));
  EXPECT_TRUE(IsPathUnder("a/b", "a/b"));
  EXPECT_FALSE(IsPathUnder("a/b", "a"));
  EXPECT_FALSE(IsPathUnder("", "a"));
  EXPECT_FALSE(IsPathUnder("", ""));
}

TEST(NamePathTest, SplitFirstAndLast) {
  std::string head;
  std::string rest;
  SplitFirstPathPart("bg/a/x", head, rest);
  EXPECT_EQ(head, "bg");
  EXPECT_EQ(rest, "a/x");
  SplitFirstPathPart("name", head, rest);
  EXPECT_EQ(head, "name");
  EXPECT_EQ(rest, "");
  SplitLastPathPart("bg/a/x", head, rest);
  EXPECT_EQ(head, "bg/a");
  EXPECT_EQ(rest, "x");
  SplitLastPathPart("name", head, rest);
  EXPECT_EQ(head, "");
  EXPECT_EQ(rest, "name");

  // A two-byte character whose trail byte is '/' (0x2F cannot be a trail byte, but 0x5C can: use a lead byte
  // followed by '/', which the walk must step over as one character).
  const std::string tricky = std::string("a\x81/b/c", 6);
  SplitFirstPathPart(tricky, head, rest);
  EXPECT_EQ(head, std::string("a\x81/b", 4));
  EXPECT_EQ(rest, "c");

  std::string path = "x/y";
  SplitLastPathPart(path, path, rest);  // the head may be the input itself
  EXPECT_EQ(path, "x");
  EXPECT_EQ(rest, "y");
}

TEST(NamePathTest, MakeRelativePathBetween) {
  const struct {
    const char* from;
    const char* to;
    const char* expected;
  } kCases[] = {
      {"bg/a/x", "bg/b/y", "../b/y"}, {"bg/a", "bg/a/c", "a/c"}, {"a", "b", "b"},
      {"a/b/c/d", "a/x", "../../x"},  {"x/y", "x/y", "y"},       {"", "a/b", "a/b"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MakeRelativePathBetween(c.from, c.to), c.expected) << c.from << " -> " << c.to;
  }
  // Two-byte characters differing only in their second byte stop the walk before the character.
  const std::string from = Sjis("bg/あ/x");
  const std::string to = Sjis("bg/い/y");
  EXPECT_EQ(MakeRelativePathBetween(from, to), Sjis("../い/y"));
}

TEST(NamePathTest, MatchWildcard) {
  const struct {
    std::string pattern;
    std::string name;
    bool expected;
  } kCases[] = {
      {"a*c", "abbbc", true},
      {"a*c", "ac", true},
      {"a*c", "abcd", false},
      {"*", "", false},
      {"", "a", false},
      {"*", "anything", true},
      {"**", "x", true},
      {"a**", "a", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxcyyb", false},
      {"*ab", "aab", true},
      {"abc", "abc", true},
      {"abc", "abC", false},
      {"ab", "abc", false},
      {"a*", "a", true},
      {"a*x", "a", false},
      {Sjis("*あ"), Sjis("いあ"), true},
      {Sjis("*あ"), Sjis("い"), false},
      // "ア" is 0x83 0x41: a pattern 'A' must not match its trail byte.
      {"*A", Sjis("ア"), false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.expected) << c.pattern << " vs " << c.name;
  }
}

TEST(ContainersTest, ObjectListLeavesObjectsAlone) {
  int a = 1;
  int b = 2;
  {
    CObjectList<int> list;
    list.Append(&a);
    list.Append(&b);
    list.SetFlag(true);
    EXPECT_EQ(list.Items().size(), 2u);
  }
  EXPECT_EQ(a + b, 3);
}

TEST(ContainersTest, FreePointerVectorReturnsEveryBlock) {
  std::vector<void*> blocks = {PoolOrHeapAlloc(16), nullptr, PoolOrHeapAlloc(200)};
  FreePointerVector(blocks);
  EXPECT_TRUE(blocks.empty());
  EXPECT_EQ(blocks.capacity(), 0u);
}

}  // namespace
