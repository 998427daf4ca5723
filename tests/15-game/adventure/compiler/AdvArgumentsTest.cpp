#include <gtest/gtest.h>

#include "02-base/text/LineLexer.h"
#include "03-image/blend/BlendMode.h"
#include "15-game/adventure/compiler/AdvEffectReaders.h"
#include "15-game/adventure/compiler/AdvNamedArgs.h"
#include "15-game/adventure/compiler/AdvPaths.h"
#include "15-game/adventure/compiler/AdvTextBlock.h"
#include "tests/15-game/adventure/compiler/AdvCompilerTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// The arguments of a command line's rest.
CScriptCommand Arguments(const std::string& text) {
  // The lexer is given a pointer and a length into the caller's text, so the text has to outlive
  // it; here both end with the call.
  CLineLexer lexer(text.data(), static_cast<int>(text.size()), true);
  CScriptCommand arguments;
  CAdvCompiler::ReadCommandArguments(lexer, "cmd", arguments);
  return arguments;
}

// Reduces a conversion to yes or no, so that the table of kinds below can hold one line per case.
// Cascade() still holds the boxes of the last call afterwards.
class AdvArgumentsTest : public AdvCompilerTest {
 protected:
  // Whether the argument converts by the code; the boxes of a refusal are recorded.
  bool Converts(const std::string& text, AdvArgCode code) {
    // Without this, a later Cascade() would also list the boxes of earlier conversions.
    boxes_.Clear();
    ResetErrorReportsForTest();
    CScriptCommand arguments;
    // Parsing is guarded apart from converting. A text that does not even parse also returns
    // false, so without the recorded failure it would pass for an expected refusal.
    try {
      arguments = Arguments(text);
    } catch (const CException_Abort&) {
      ADD_FAILURE() << "no arguments: " << text;
      return false;
    }
    bool b = false;
    std::int32_t i = 0;
    float f = 0;
    std::uint32_t color = 0;
    std::string s;
    CScriptCommand command;
    CScriptValue any;
    CPath path;
    EasingCurve curve = nullptr;
    std::uint8_t sampling = 0;
    // The numeric value of the code picks the slot, so this table has to follow the order of the
    // enum. A code inserted in the middle would hand the reader a pointer to a variable of another
    // type. Slots that hold nullptr belong to codes without a destination here.
    void* destinations[] = {nullptr, nullptr, &b, &i,    &f,     &f, &color,    &s, &command,
                            &any,    nullptr, &s, &path, &curve, &i, &sampling, &s};
    const int index = static_cast<int>(code);
    // The table has 17 slots, 0 to 16. A code outside that range gets a null destination instead
    // of a read past the array, which lets the test below pass 17.
    const CAdvArg entry{code, "a", index >= 0 && index < 17 ? destinations[index] : nullptr};
    CAdvCompiler compiler;
    try {
      ReadNamedArgs(compiler, arguments, {entry});
      return true;
    } catch (const CException_Abort&) {
      return false;
    }
  }
};

TEST_F(AdvArgumentsTest, KindsMustMatchExactly) {
  struct Case {
    const char* text;
    AdvArgCode code;
    bool converts;
  };
  // Most kinds have an accepted and a refused text. Numbers are not widened or narrowed: 1 is no
  // Float and 1.0 is no Int, and 0.5 is no Percent. Names are matched by exact spelling, so
  // "BieLinear" converts and "Bilinear" does not. A slash is allowed in an ObjectName but not in a
  // FieldName.
  const Case cases[] = {
      {"a=true", AdvArgCode::Bool, true},
      {"a=1", AdvArgCode::Bool, false},
      {"a=1", AdvArgCode::Int, true},
      {"a=1.0", AdvArgCode::Int, false},
      {"a=1.0", AdvArgCode::Float, true},
      {"a=1", AdvArgCode::Float, false},
      {"a=50%", AdvArgCode::Percent, true},
      {"a=0.5", AdvArgCode::Percent, false},
      {"a=#ff0000", AdvArgCode::Color, true},
      {"a=\"red\"", AdvArgCode::Color, false},
      {"a=\"x\"", AdvArgCode::String, true},
      {"a=1", AdvArgCode::String, false},
      {"a=@Go(t=1)", AdvArgCode::Command, true},
      {"a=\"Go\"", AdvArgCode::Command, false},
      {"a=red", AdvArgCode::Any, true},
      {"a=1", AdvArgCode::Refused, false},
      {"a=\"sub/x.png\"", AdvArgCode::Path, true},
      {"a=2", AdvArgCode::Path, false},
      {"a=\"DecAcc5\"", AdvArgCode::Easing, true},
      {"a=\"Slow\"", AdvArgCode::Easing, false},
      {"a=\"Normal\"", AdvArgCode::Blend, true},
      {"a=\"Nearest\"", AdvArgCode::Sampling, true},
      {"a=\"BieLinear\"", AdvArgCode::Sampling, true},
      {"a=\"Bilinear\"", AdvArgCode::Sampling, false},
      {"a=\"Field/A.b_1\"", AdvArgCode::ObjectName, true},
      {"a=\"A B\"", AdvArgCode::ObjectName, false},
      {"a=\"A.png\"", AdvArgCode::FieldName, true},
      {"a=\"Field/A\"", AdvArgCode::FieldName, false},
      {"b=1", AdvArgCode::Int, false},  // no entry of that name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Converts(c.text, c.code), c.converts);
  }
  // Every refusal shows its own box and the reader's.
  EXPECT_FALSE(Converts("a=1", AdvArgCode::Float));
  // The box of the failed conversion comes first and the reader's 1288 closes the list.
  EXPECT_EQ(Cascade(), (Lines{"Sintax Error 38140-1204", "Sintax Error 38140-1288"}));
  // The value is a string, as a blend needs, but names no known mode; that gives an "Internal
  // Error" box where a wrong kind gives a "Sintax Error".
  EXPECT_FALSE(Converts("a=\"Dodgy\"", AdvArgCode::Blend));
  EXPECT_EQ(Cascade(), (Lines{"Internal Error 38140-1250", "Sintax Error 38140-1288"}));
  // 17 is one past the last slot, so this is a code the reader does not know.
  EXPECT_FALSE(Converts("a=1", static_cast<AdvArgCode>(17)));
  EXPECT_EQ(Cascade(), (Lines{"Sintax Error 38140-1201", "Sintax Error 38140-1288"}));
}

// A lone string value is taken as it stands; a string that starts a longer expression is that expression's value.
TEST_F(AdvArgumentsTest, StringValuesAloneAndInExpressions) {
  struct Case {
    std::string text;
    Lines values;  // "name=string" of each argument in order
  };
  // The third text shows that arguments end at the line break: b="y" on the next line is not read,
  // although the lexer was given the whole text. The second has a comment between the value and
  // its comma, and an empty string as a value.
  const Case cases[] = {
      {"a=\"x\"", {"a=x"}},
      {"a=\"x\" /* c */ , b=\"\"", {"a=x", "b="}},
      {"a=\"x\"\r\n@next b=\"y\"", {"a=x"}},
      {"a=\"x\" + \"y\", b=\"z\" + \"w\"", {"a=xy", "b=zw"}},
  };
  for (const Case& c : cases) {
    const CScriptCommand arguments = Arguments(c.text);
    Lines got;
    for (int i = 0; i < arguments.GetArgCount(); ++i) {
      const CScriptArg& argument = *arguments.GetArgAt(i);
      // An assertion rather than an expectation, as GetString below relies on the kind.
      ASSERT_EQ(argument.GetValue().GetKind(), kKindString) << c.text;
      got.push_back(argument.GetName() + "=" + argument.GetValue().GetString());
    }
    EXPECT_EQ(got, c.values) << c.text;
  }
}

// A lone literal has the value the expression reader gives it; a literal that starts a longer expression is that
// expression's value.
TEST_F(AdvArgumentsTest, LiteralValuesAloneAndInExpressions) {
  const char* literals[] = {"12",   "0",       "2147483647", "50%",  "12.5%", "1.5", "0.25",
                            "#abc", "#ff8000", "#ff800040",  "true", "false", "red", "12 /* c */"};
  for (const char* literal : literals) {
    SCOPED_TRACE(literal);
    // The same literal is read bare and in brackets, where it no longer starts the value and has
    // to go through the expression reader. The trailing b=1 shows that both ways stop right before
    // the comma.
    const CScriptCommand alone = Arguments(std::string("a=") + literal + ", b=1");
    const CScriptCommand nested = Arguments(std::string("a=(") + literal + "), b=1");
    ASSERT_EQ(alone.GetArgCount(), 2);
    ASSERT_EQ(nested.GetArgCount(), 2);
    EXPECT_TRUE(CScriptType::IsSame(alone.GetArgAt(0)->GetType(), nested.GetArgAt(0)->GetType()));
    EXPECT_TRUE(alone.GetArgAt(0)->GetValue().IsEqual(nested.GetArgAt(0)->GetValue()));
    EXPECT_EQ(alone.GetArgAt(1)->GetValue().GetInt(), 1);
  }
  const CScriptCommand sums =
      Arguments("a=2 * 3, b=50% + 25%, c=#000001 , d=true == false, e=-12, f=RGB(1,2,3), g=RGBA(1, 2, 3, 4)");
  ASSERT_EQ(sums.GetArgCount(), 7);
  EXPECT_EQ(sums.GetArgAt(0)->GetValue().GetInt(), 6);
  // A percentage keeps its written number: 50% + 25% is 75.0, not 0.75.
  EXPECT_EQ(sums.GetArgAt(1)->GetValue().GetFloat(), 75.0);
  // Colors are stored with alpha in the top byte. Six digits and RGB() fill it with FF, so #000001
  // gives 0xFF000001; RGBA(1, 2, 3, 4) puts its fourth value there and gives 0x04010203.
  EXPECT_EQ(sums.GetArgAt(2)->GetValue().GetColor(), 0xFF000001u);
  EXPECT_EQ(sums.GetArgAt(3)->GetValue().GetBool(), false);
  EXPECT_EQ(sums.GetArgAt(4)->GetValue().GetInt(), -12);
  EXPECT_EQ(sums.GetArgAt(5)->GetValue().GetColor(), 0xFF010203u);
  EXPECT_EQ(sums.GetArgAt(6)->GetValue().GetColor(), 0x04010203u);
  // A malformed literal is an expression that does not parse.
  for (const std::string text : {"a=#zz", "a=#12345", "a=#zz + 1", "a=1 +"}) {
    boxes_.Clear();
    ResetErrorReportsForTest();
    EXPECT_THROW(Arguments(text), CException_Abort) << text;
    const Lines cascade = Cascade();
    // The comparison below steps back two from the end, which needs at least two boxes. Any boxes
    // shown before these last two are left open.
    ASSERT_GE(cascade.size(), 2u) << text;
    EXPECT_EQ(Lines(cascade.end() - 2, cascade.end()), (Lines{"Sintax Error 38140-659", "Sintax Error 38140-674"}))
        << text;
  }
}

TEST_F(AdvArgumentsTest, StoredValues) {
  CAdvCompiler compiler;
  std::int32_t blend = 0;
  float percent = 0;
  // The starting values differ from what the arguments would store, so a variable that was skipped
  // can be told from one that was written. No argument is named t, hence "default" has to survive.
  std::string text = "default";
  std::uint8_t sampling = 9;
  EasingCurve curve = nullptr;
  CPath path;
  ReadNamedArgs(compiler, Arguments("b=\"Normal\", p=25%, s=\"BieLinear\", e=\"AccSin\", f=\"a/../x.png\", p=75%"),
                {CAdvArg::Blend("b", blend), CAdvArg::Percent("p", percent), CAdvArg::String("t", text),
                 CAdvArg::Sampling("s", sampling), CAdvArg::Easing("e", curve), CAdvArg::Path("f", path)});
  RegisterBlendModes();
  EXPECT_EQ(blend, GetBlendModeId("Normal"));
  // The check against GetBlendModeId alone would still pass if the id of "Normal" moved; the
  // literal pins the number itself.
  EXPECT_EQ(blend, 1);
  EXPECT_EQ(percent, 75.0f);  // the later value of a name wins
  EXPECT_EQ(text, "default");
  EXPECT_EQ(sampling, 1);
  EXPECT_EQ(curve, &easing::AccSin);
  // Slashes become backslashes, but the ".." part is not folded away as it is when there is a
  // base.
  EXPECT_EQ(path.GetText(), "a\\..\\x.png");  // an empty base leaves the name as it is
}

TEST_F(AdvArgumentsTest, ObjectNames) {
  const std::string kanji = Sjis("森の家");
  for (const std::string& name : {std::string("a"), std::string("Field/Tree_01.png"), kanji, "x" + kanji + "/y"}) {
    EXPECT_NO_THROW(CheckObjectName(name)) << name;
  }
  // 0xB1 is a complete one-byte character in CP932, while 0x82 is a lead byte that needs a second
  // byte after it. The first is refused as a character, the second because the name ends in the
  // middle of one.
  const std::string halfWidthKana = "\xB1";
  const std::string cutLead = "ab\x82";
  for (const std::string& name : {std::string(), std::string("a b"), std::string("a,b"), std::string("a*"),
                                  std::string("a\tb"), std::string("a-b"), halfWidthKana, cutLead}) {
    EXPECT_THROW(CheckObjectName(name), CException_Abort) << name;
  }
  // The loop above does not clear the boxes, so they pile up and just the last one is looked at.
  EXPECT_EQ(Cascade().back(), "Sintax Error 38144-1307");
  // A part that names a node by its place would put the node outside the field.
  for (const char* name : {"..", "../../System/x", "a/../../b", "./a", "a/.", "a/.."}) {
    boxes_.Clear();
    EXPECT_THROW(CheckObjectName(name), CException_Abort) << name;
    EXPECT_EQ(Cascade(), (Lines{"Sintax Error 38144-1320"})) << name;
  }
  // Dots are refused when they make up a whole part, "." or "..". The parts "...b" and "c.d"
  // merely contain dots and pass.
  EXPECT_NO_THROW(CheckObjectName("a/...b/c.d"));
}

// The names the commands join to "Space/Field/" stay one object of the field: no other path, not the field itself.
TEST_F(AdvArgumentsTest, FieldNames) {
  const std::string kanji = Sjis("森の家");
  // Looser than CheckObjectName, which refuses both the empty name and "a*".
  for (const std::string& name :
       {std::string(), std::string("a"), std::string("Tree_01.png"), std::string("a*"), std::string("..a"), kanji}) {
    EXPECT_NO_THROW(CheckFieldName(name)) << name;
  }
  // A slash or a comma anywhere refuses the name, even with nothing after the comma. Dots refuse
  // it when they are the whole name, so "..a" passes above.
  for (const char* name : {"..", ".", "a/b", "../../System", "a,b", "a,..", "a,"}) {
    boxes_.Clear();
    EXPECT_THROW(CheckFieldName(name), CException_Abort) << name;
    EXPECT_EQ(Cascade(), (Lines{"Sintax Error 38140-1330"})) << name;
  }
}

TEST_F(AdvArgumentsTest, ResourcePaths) {
  EXPECT_EQ(MakeResourcePath("", "bg\\a.png").GetText(), "bg\\a.png");
  // With a base, ".." takes away its last folder: script is dropped and bg\a.png joins Z:\data.
  EXPECT_EQ(MakeResourcePath("Z:\\data\\script\\", "../bg/a.png").GetText(), "Z:\\data\\bg\\a.png");
  // A name with a drive, or one that starts with two backslashes, is absolute and replaces the
  // base entirely.
  EXPECT_EQ(MakeResourcePath("Z:\\data\\script", "Y:\\b.png").GetText(), "Y:\\b.png");
  EXPECT_EQ(MakeResourcePath("Z:\\data\\script", "\\\\host\\b.png").GetText(), "\\\\host\\b.png");
}

// `back` on the main level: its effect through the flip reader; in an action block through the action reader.
void FlipEffectStandIn(CAdvCompiler& compiler, CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  // Any stores whatever kind the script gave, string or command, and leaves the variable alone
  // when the argument is missing. A plain @back therefore reaches the reader as the string "Fade".
  CScriptValue effect = MakeStringValue("Fade");
  ReadNamedArgs(compiler, arguments, {CAdvArg::Any("effect", effect)});
  CScriptCommand transition;
  ReadFlipEffect(compiler, effect, transition);
  AppendFarCall(block, "flip", transition);
}

void ActionEffectStandIn(CAdvCompiler& compiler, CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CScriptValue effect = MakeStringValue("Fade");
  ReadNamedArgs(compiler, arguments, {CAdvArg::Any("effect", effect)});
  CScriptCommand transition;
  ReadActionEffect(compiler, effect, transition);
  // The call goes to "action" instead of "flip", so the compiled line shows which of the two
  // handlers ran.
  AppendFarCall(block, "action", transition);
}

void ActionStandIn(CAdvCompiler& compiler, CLineLexer& lexer, CScriptCommand&, CCompiledBlock& block) {
  // The block parser goes on with the same lexer, so it takes the "-back" lines after the command.
  // Those are looked up in the action map, where ActionEffectStandIn is installed.
  compiler.ParseActionBlock(lexer, block);
}

class AdvEffectTest : public AdvCompilerTest {
 protected:
  // The transition one command line gives, after the effect definitions.
  std::string Effect(const std::string& line) {
    const Lines lines = Compiled({{kMain, std::string(kDefinitions) + line + "\n"}}, "effect");
    // A compiled file closes with the page wait and the step end, so the third line from the end
    // is the far call with the transition. For begin, far, page wait, end that is index 4 - 3 = 1.
    return lines[lines.size() - 3];
  }
  std::vector<std::string> Refused(const std::string& line) {
    return Fails({{kMain, std::string(kDefinitions) + line + "\n"}});
  }

  // Swirl is defined for the main level and Spin, through "action-", for action blocks. The base
  // path makes mask files resolve below script\img.
  static constexpr const char* kDefinitions =
      "#define_effect \"fx.txt\", @Swirl, @SwirlLabel()\n#define_effect \"fx.txt\", @action-Spin, @SpinLabel()\n"
      "#base_path \"img\"\n";
  ScopedHandler flip_{MainCommandMap(), "back", FlipEffectStandIn};
  ScopedHandler action_{MainCommandMap(), "action", ActionStandIn};
  ScopedHandler actionBack_{ActionCommandMap(), "back", ActionEffectStandIn};
};

TEST_F(AdvEffectTest, WhatEachReaderAccepts) {
  // The opening quote is part of this prefix; each expected transition below adds the closing one
  // after its file name.
  const std::string mask = "\"" + temp_.Engine() + "script\\img\\";
  struct Case {
    const char* line;
    std::string transition;
  };
  // Arguments given to Fade and Mosaic are dropped, while the defined effects Swirl and Spin keep
  // theirs. A string with a mask file becomes Universal with fade=8, but @Universal written
  // without a fade gets 0.
  const Case cases[] = {
      {"@back", "@Fade()"},
      {"@back effect=@Fade(time=3)", "@Fade()"},
      {"@back effect=\"Swirl\"", "@Swirl()"},
      {"@back effect=@Swirl(time=3)", "@Swirl(time=3)"},
      {"@back effect=\"Mosaic\"", "@Mosaic()"},
      {"@back effect=@Mosaic(time=3)", "@Mosaic()"},
      {"@back effect=\"mask/star.png\"", "@Universal(mask=" + mask + "mask\\star.png\", fade=8)"},
      {"@back effect=@Universal(mask=\"m.png\")", "@Universal(mask=" + mask + "m.png\", fade=0)"},
      {"@back effect=@Universal(mask=\"m.png\", fade=16)", "@Universal(mask=" + mask + "m.png\", fade=16)"},
      {"@action\n-back", "@Fade()"},
      {"@action\n-back effect=@Fade(time=3)", "@Fade()"},
      {"@action\n-back effect=\"Spin\"", "@Spin()"},
      {"@action\n-back effect=@Spin(time=3)", "@Spin(time=3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The second character tells the lines apart: "@action" has an 'a' there and "@back" a 'b'.
    EXPECT_EQ(Effect(c.line), "far \"" + std::string(c.line[1] == 'a' ? "action" : "flip") + "\" " + c.transition);
  }
}

TEST_F(AdvEffectTest, Refusals) {
  const std::vector<std::string> sintax{"Sintax Error 38143", "Script Error 38140-80"};
  struct Case {
    const char* line;
    const char* box;
  };
  // An effect defined for one level is unknown on the other: Spin fails on the main level, Swirl
  // in an action block. The action reader also refuses Mosaic, mask files and Universal, which the
  // flip reader takes. An unknown name gives a different box as a string than as a command, and a
  // value of another kind gives a third.
  const Case cases[] = {
      {"@back effect=\"Spin\"", "Sintax Error 38143-44"},
      {"@back effect=@Spin()", "Sintax Error 38143-68"},
      {"@back effect=3", "Sintax Error 38143-49"},
      {"@back effect=@Universal(fade=2)", "Internal Error 38143-61"},
      {"@back effect=@Universal(mask=\"m.png\", fade=-1)", "Internal Error 38143-61"},
      {"@action\n-back effect=\"Swirl\"", "Sintax Error 38143-83"},
      {"@action\n-back effect=\"Mosaic\"", "Sintax Error 38143-83"},
      {"@action\n-back effect=\"m.png\"", "Sintax Error 38143-83"},
      {"@action\n-back effect=@Universal(mask=\"m.png\")", "Sintax Error 38143-96"},
      {"@action\n-back effect=@Mosaic()", "Sintax Error 38143-96"},
      {"@action\n-back effect=true", "Sintax Error 38143-88"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Refused(c.line), (Lines{c.box, "Script Error 38140-80"}));
  }
}

// `message`: the text block it reads.
void TextStandIn(CAdvCompiler&, CLineLexer& lexer, CScriptCommand&, CCompiledBlock& block) {
  // ReadTextBlock moves the lexer past the text, so the compiler goes on with the line after the
  // block. Wrapping the result in a command makes it visible in the statement line.
  CScriptCommand text("Text");
  text.AddString("t", ReadTextBlock(lexer));
  AppendFarCall(block, "text", text);
}

class AdvTextBlockTest : public AdvCompilerTest {
 protected:
  ScopedHandler message_{MainCommandMap(), "message", TextStandIn};
  ScopedHandler back_{MainCommandMap(), "back", BuiltinStandIn};
};

TEST_F(AdvTextBlockTest, LinesJoinedWithBreaks) {
  struct Case {
    const char* script;
    Lines body;
  };
  // Line ends become <BR>, but a blank line adds none. Leading blanks and a comment at the start
  // of a line are dropped, "//" cuts the rest, and a block comment after text is kept as text. The
  // end of the file closes a text as well as the "\" line does.
  const Case cases[] = {
      {"@message\nHello\n  # not a directive\n\\\n@back\n",
       {"far \"text\" @Text(t=\"Hello<BR># not a directive\")", "far \"builtin\" @back()"}},
      {"@message\none  // cut\n\n/* skipped */ two /* kept */\n \\ // a comment may follow\n",
       {"far \"text\" @Text(t=\"one  <BR>two /* kept */\")"}},
      {"@message\nto the end of the file", {"far \"text\" @Text(t=\"to the end of the file\")"}},
      {"@message // after the command\n/* a comment\nover lines */ text\n", {"far \"text\" @Text(t=\"text\")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Lines lines = Compiled({{kMain, c.script}}, "text");
    // Drops the step begin in front, and the page wait and step end at the back.
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end() - 2), c.body);
  }
  // Two-byte characters stay whole; a trail byte 0x5C is no terminator and no comment.
  const Lines lines = Compiled({{kMain, "@message\n表示\n\\\n"}});
  EXPECT_EQ(lines[1], "far \"text\" @Text(t=\"" + Sjis("表示") + "\")");
}

TEST_F(AdvTextBlockTest, Faults) {
  struct Case {
    const char* script;
    const char* box;
  };
  // An empty text gives 728 when "\" closes it and 740 when the file ends. Lines starting with
  // "[", "@", "*" or "-" are refused inside a text, so the block has to be closed before the next
  // command. After "\" a comment may follow, but nothing else.
  const Case cases[] = {
      {"@message\n\\\n", "Sintax Error 38140-728"},
      {"@message\n", "Sintax Error 38140-740"},
      {"@message\n\n// nothing\n", "Sintax Error 38140-740"},
      {"@message\n[ruby]\n", "Sintax Error 38140-720"},
      {"@message\ntext\n@message\n", "Sintax Error 38140-720"},
      {"@message\ntext\n*label\n", "Sintax Error 38140-720"},
      {"@message\ntext\n-back\n", "Sintax Error 38140-720"},
      {"@message\ntext\n\\ more\n", "Sintax Error 38140-725"},
      {"@message\ntext\n\\,\n", "Sintax Error 38140-725"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Fails({{kMain, c.script}}), (Lines{c.box, "Script Error 38140-80"}));
  }
  // A file that ends inside a two-byte character leaves the text a lone lead byte, which no text can show.
  temp_.Write("script/main.txt", "@message\r\nab\x82");
  EXPECT_EQ(Fails({}), (Lines{"Sintax Error 38140-734", "Script Error 38140-80"}));
  temp_.Write("script/main.txt", "@message\r\nab\x82\xA0");
  // With its second byte 0xA0 present the character is whole and the same text compiles.
  EXPECT_EQ(Compiled({})[1], "far \"text\" @Text(t=\"ab\x82\xA0\")");
}

}  // namespace
