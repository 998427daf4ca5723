/*
 * Checks how a CScriptCommand hands its named arguments to C++ variables, merges with another
 * command, compares, prints itself as source and answers method calls from a script. GetArgs is
 * driven by a list of entries, each with a code, a name and a destination, and the first tests fix
 * which entry gets a value and which kinds it takes. Error cases compare the collected message
 * boxes, so both their number and their order count.
 */
#include <gtest/gtest.h>

#include "05-script/CScriptCommand.h"
#include "05-script/ScriptMethod.h"
#include "ScriptTestSupport.h"

namespace {

class ScriptCommandTest : public ScriptBoxTest {
 protected:
  // The first box comes from the place that found the wrong kind, the second from the guard around
  // the whole call, so one mistake gives two boxes.
  std::vector<Box> SintaxBoxes(int line, int guardLine) {
    return {{"Sintax Error", 20664, line}, {"Sintax Error", 20664, guardLine}};
  }
};

TEST_F(ScriptCommandTest, GetArgsMatchesNamesByteForByte) {
  CScriptCommand command("Req");
  command.AddInt("y", 2);
  command.AddInt("z", 3);
  command.AddInt("Y", 9);
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::int32_t again = -1;
  // The argument "Y" does not overwrite y, since case matters. Without an argument "x" its
  // variable keeps -1, and of two entries named "y" only the first is filled.
  command.GetArgs({CArgEntry::Int("x", x), CArgEntry::Int("y", y), CArgEntry::Int("y", again)});
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(again, -1);

  // A later argument of the same name overwrites; the End entry stops the search; other codes leave it alone.
  command.AddInt("y", 4);
  std::int32_t z = -1;
  std::int32_t unknown = -1;
  command.GetArgs({CArgEntry::Int("y", y), CArgEntry::End(), CArgEntry::Int("z", z)});
  EXPECT_EQ(y, 4);
  EXPECT_EQ(z, -1);
  // An entry with an unknown code still claims its name: the search ends there, so the Int entry
  // for "z" behind it gets nothing, although the command has z=3.
  command.GetArgs({CArgEntry{42, "z", &unknown}, CArgEntry::Int("z", z)});
  EXPECT_EQ(unknown, -1);
  EXPECT_EQ(z, -1);
  // Missing names, unused arguments and unknown codes are all accepted in silence.
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ScriptCommandTest, GetArgsDestinationCodes) {
  CScriptCommand inner("Inner");
  inner.AddInt("k", 1);
  CScriptCommand command("Req");
  command.AddBool("b", true);
  command.AddInt("i", -5);
  command.AddFloat("f", 0.25f);
  command.AddPercent("p", 50.0f);
  command.AddValue("c", MakeColorValue(0x80112233));
  command.AddString("s", "text");
  command.AddCommand("cmd", inner);
  command.AddValue("v", Filled(ListOf(kKindInt), {MakeIntValue(1)}));

  bool b = false;
  std::int32_t i = 0;
  float f = 0.0f;
  float p = 0.0f;
  std::uint32_t c = 0;
  std::string s;
  CScriptCommand cmd;
  CScriptValue v;
  command.GetArgs({CArgEntry::Bool("b", b), CArgEntry::Int("i", i), CArgEntry::Float("f", f),
                   CArgEntry::Percent("p", p), CArgEntry::Color("c", c), CArgEntry::String("s", s),
                   CArgEntry::Command("cmd", cmd), CArgEntry::Value("v", v)});
  EXPECT_TRUE(b);
  EXPECT_EQ(i, -5);
  // 0.25 and 50 have exact binary forms, so comparing without a tolerance is sound here.
  EXPECT_EQ(f, 0.25f);
  EXPECT_EQ(p, 50.0f);  // the number of percent as stored, not a fraction
  EXPECT_EQ(c, 0x80112233u);
  EXPECT_EQ(s, "text");
  EXPECT_TRUE(CScriptCommand::IsEqual(cmd, inner));
  EXPECT_EQ(v.ToDebugString(), "list<int>{1}");
}

TEST_F(ScriptCommandTest, GetArgsKindMismatchIsASintaxErrorReportedTwice) {
  struct Case {
    CScriptValue value;
    std::int32_t code;
    int line;
  };
  // Kinds are not converted into each other, not even among numbers: code 5 refuses a float and
  // code 4 a percent.
  const Case cases[] = {
      {MakeIntValue(1), 2, 544},     {MakeFloatValue(1.0), 3, 551}, {MakePercentValue(1.0), 4, 558},
      {MakeFloatValue(1.0), 5, 565}, {MakeIntValue(1), 6, 572},     {MakeIntValue(1), 7, 579},
      {MakeIntValue(1), 8, 586},
  };
  for (const Case& c : cases) {
    CScriptCommand command("Req");
    command.AddValue("a", c.value);
    // Raw bytes do as a destination for the simple codes. Codes 7 and 8 get a live string and a
    // live command instead, because assigning to an object that was never constructed is
    // undefined.
    alignas(16) unsigned char destination[256] = {};
    CScriptCommand commandDestination;
    std::string stringDestination;
    void* target = c.code == 7   ? static_cast<void*>(&stringDestination)
                   : c.code == 8 ? static_cast<void*>(&commandDestination)
                                 : static_cast<void*>(destination);
    const CArgEntry entry{c.code, "a", target};
    EXPECT_EQ(AbortBoxes([&] { command.GetArgs({entry}); }), SintaxBoxes(c.line, 476)) << c.code;
    // The other guard changes only the second box, from 476 to 530; the place that finds the
    // mismatch is the same.
    EXPECT_EQ(AbortBoxes([&] { command.GetArgs({entry}, kGetArgsAltGuardLine); }), SintaxBoxes(c.line, 530));
  }
  // Stops the test here if there is no box, since the next check reads the first one.
  ASSERT_FALSE(boxes_.Boxes().empty());
  // A search that may only start at 0 is a prefix test, so the text after this first sentence is
  // left open.
  EXPECT_EQ(boxes_.Boxes()[0].text.rfind(Sjis("スクリプト解析中に不正な処理を行いました\n"), 0), 0u);
}

TEST_F(ScriptCommandTest, MergeCompareAndSource) {
  CScriptCommand source("S");
  source.AddInt("a", 1);
  source.AddInt("b", 2);
  CScriptCommand target("T");
  target.AddInt("b", 5);
  target.AddInt("c", 6);
  // Copied before the merge, so that the copying and the moving merge start from equal targets.
  CScriptCommand moved = target;
  source.MergeInto(target);
  // An argument the target already has keeps its place and takes the new value, so b goes from 5
  // to 2 in front. A new one, here a, goes to the end, and the target keeps its own name.
  EXPECT_EQ(target.ToSource(), "@T(b=2, c=6, a=1)");
  // Merging by move gives the same command and leaves the source without arguments.
  CScriptCommand movedSource = source;
  std::move(movedSource).MergeInto(moved);
  EXPECT_TRUE(CScriptCommand::IsEqual(moved, target)) << moved.ToSource();
  EXPECT_EQ(movedSource.GetArgCount(), 0);
  // The move emptied only the copy it was given.
  EXPECT_EQ(source.GetArgCount(), 2);

  EXPECT_TRUE(CScriptCommand::IsEqual(target, CScriptCommand(target)));
  EXPECT_EQ(CScriptCommand("Go").ToSource(), "@Go()");
  CScriptCommand copy = target;
  // Changes an argument inside the copy; the target must not see it, so copies do not share their
  // arguments.
  copy.GetArgAt(0)->SetValue(MakeIntValue(9));
  EXPECT_EQ(target.ToSource(), "@T(b=2, c=6, a=1)");
  EXPECT_FALSE(CScriptCommand::IsEqual(target, copy));
  // The two differ only in b, 2 against 9, and the smaller value sorts first.
  EXPECT_TRUE(CScriptCommand::Less(target, copy));
  EXPECT_EQ(target.FindArg("c")->GetValue().GetInt(), 6);
  EXPECT_EQ(target.FindArg("C"), nullptr);
}

TEST_F(ScriptCommandTest, Methods) {
  CScriptCommand command("Go");
  command.AddInt("n", 3);
  command.AddString("s", "x");
  // One argument of no type is still an argument, so "Name" refuses it while an empty list is
  // accepted.
  const CScriptType none[] = {CScriptType()};
  const CScriptType stringArg[] = {CScriptType(kKindString)};
  const CScriptType intArg[] = {CScriptType(kKindInt)};
  const CScriptType addArgs[] = {CScriptType(kKindString), ListOf(kKindInt)};
  const CScriptType commandType(kKindCommand);
  EXPECT_EQ(GetValueMethodType(commandType, "Name", {}).ToString(), "string");
  EXPECT_EQ(GetValueMethodType(commandType, "Param", stringArg).ToString(), "variant");
  EXPECT_EQ(GetValueMethodType(commandType, "ParamName", intArg).ToString(), "string");
  EXPECT_EQ(GetValueMethodType(commandType, "ParamValue", intArg).ToString(), "variant");
  EXPECT_EQ(GetValueMethodType(commandType, "Add", addArgs).ToString(), "void");
  EXPECT_THROW(GetValueMethodType(commandType, "Name", none), CException_Operate);
  EXPECT_THROW(GetValueMethodType(commandType, "Param", intArg), CException_Operate);
  // A name that is not a method, here by its case, gives the none type. A known method with wrong
  // arguments throws instead.
  EXPECT_EQ(GetValueMethodType(commandType, "name", {}).GetKind(), kKindNone);

  auto call = [&](std::string_view name, std::initializer_list<CScriptValue> args) {
    // Starts as -1 so that a call which left the result alone would show; "Add" and "Missing" give
    // "?", so the old value does not survive them.
    CScriptValue result = MakeIntValue(-1);
    const std::vector<CScriptValue> values(args);
    command.CallMethod(result, name, values);
    return result.ToDebugString();
  };
  EXPECT_EQ(call("Name", {}), "\"Go\"");
  EXPECT_EQ(call("Param", {MakeStringValue("s")}), "\"x\"");
  EXPECT_EQ(call("ParamName", {MakeIntValue(0)}), "\"n\"");
  EXPECT_EQ(call("ParamValue", {MakeIntValue(1)}), "\"x\"");
  EXPECT_EQ(call("Add", {MakeStringValue("l"), Filled(ListOf(kKindInt), {})}), "?");
  // "Add" has changed the command itself. It now holds three arguments, which makes 3 the first
  // index out of range in the checks below.
  EXPECT_EQ(command.ToSource(), "@Go(n=3, s=\"x\", l=list<int>{})");
  EXPECT_EQ(call("Missing", {}), "?");

  ExpectInternalError([&] { call("Param", {MakeStringValue("nope")}); }, 20664, 53);
  ExpectInternalError([&] { call("ParamName", {MakeIntValue(-1)}); }, 20664, 74);
  ExpectInternalError([&] { call("ParamName", {MakeIntValue(3)}); }, 20664, 74);
  ExpectInternalError([&] { call("ParamValue", {MakeIntValue(3)}); }, 20664, 95);
}

}  // namespace
