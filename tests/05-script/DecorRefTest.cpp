/*
 * Tests script values that refer to a node without keeping it alive. Each reference registers with
 * its node as a listener, so the listener count shows how many references exist, and destroying
 * the node reaches them all. The tests cover reading through a reference, its state once the node
 * is gone, and the count across assignment and scope end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "05-script/CDecorRef.h"
#include "05-script/CScriptList.h"
#include "05-script/ScriptMethod.h"
#include "ScriptTestSupport.h"

namespace {

std::string Call(CScriptValue& decor, std::string_view name) {
  CScriptValue result;
  decor.GetMethodTarget()->CallMethod(result, name, {});
  return result.ToDebugString();
}

CScriptValue DecorOn(CNodeBase* node) {
  CScriptValue value;
  // The temporary reference unregisters when it is destroyed, leaving the one inside the value.
  value.SetDecor(CDecorRef(node));
  return value;
}

TEST(DecorRefTest, MethodsReadTheNode) {
  CTestNode node("btn", "Menu/btn");
  node.SetPosition(12.5, -3.0);
  node.SetDepth(7);
  node.SetScale(1.5, 0.5);
  node.SetAngle(90.0);
  node.SetOpacity(0.25);
  node.SetOrigin(10.0, -4.0);
  node.SetTempo(2.0);
  node.width = 640;
  node.height = 480;
  CScriptValue decor = DecorOn(&node);
  // Scale, opacity and tempo are factors on the node but percents in scripts, so 1.5 reads as
  // 150.0%. Sizes come back as floats. An unknown name gives no result and does not throw.
  const std::pair<const char*, const char*> cases[] = {
      {"IsValid", "true"},     {"GetPosX", "12.5"},    {"GetPosY", "-3.0"},    {"GetDepth", "7"},
      {"GetScaleX", "150.0%"}, {"GetScaleY", "50.0%"}, {"GetAngle", "90.0"},   {"GetAlpha", "25.0%"},
      {"GetOriginX", "10.0"},  {"GetOriginY", "-4.0"}, {"GetTempo", "200.0%"}, {"GetWidth", "640.0"},
      {"GetHeight", "480.0"},  {"GetName", "\"btn\""}, {"NoSuchMethod", "?"},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_EQ(Call(decor, name), text) << name;
  }
  const CScriptType decorType(kKindDecor);
  EXPECT_EQ(GetValueMethodType(decorType, "GetScaleX", {}).ToString(), "percent");
  EXPECT_EQ(GetValueMethodType(decorType, "GetName", {}).ToString(), "string");
  EXPECT_EQ(GetValueMethodType(decorType, "Missing", {}).GetKind(), kKindNone);
  const CScriptType oneArg[] = {CScriptType(kKindInt)};
  EXPECT_THROW(GetValueMethodType(decorType, "GetDepth", oneArg), CException_Operate);
}

TEST(DecorRefTest, DestroyedNodeEmptiesEveryCopy) {
  auto node = std::make_unique<CTestNode>("n", "Root/n");
  node->SetPosition(5.0, 0.0);
  CScriptValue decor = DecorOn(node.get());
  CScriptValue copy = decor;
  CScriptValue inList = Filled(CScriptType::MakeContainer(kKindList, kKindDecor), {decor});
  // One listener each for decor, copy and the list element.
  EXPECT_EQ(node->ListenerCount(), 3u);
  EXPECT_TRUE(decor.IsEqual(copy));

  node.reset();
  // Both values must now answer with defaults instead of reaching for the destroyed node.
  for (CScriptValue* value : {&decor, &copy}) {
    EXPECT_EQ(value->GetDecor()->GetNode(), nullptr);
    EXPECT_EQ(Call(*value, "IsValid"), "false");
    EXPECT_EQ(Call(*value, "GetPosX"), "0.0");
    EXPECT_EQ(Call(*value, "GetName"), "\"\"");
    EXPECT_EQ(value->ToDebugString(), "decor{}");
  }
  EXPECT_EQ(inList.ToDebugString(), "list<decor>{decor{}}");
}

TEST(DecorRefTest, ReferencesLeaveTheirNodes) {
  CTestNode a("a", "a");
  CTestNode b("b", "b");
  {
    CDecorRef ref(&a);
    CDecorRef other(&b);
    EXPECT_EQ(a.ListenerCount(), 1u);
    ref = other;
    // Self-assignment must keep the registration: b still counts two listeners, ref and other.
    ref = ref;
    EXPECT_EQ(a.ListenerCount(), 0u);
    EXPECT_EQ(b.ListenerCount(), 2u);
    // A notice about another node is ignored.
    ref.OnNodeDestroyed(&a);
    EXPECT_EQ(ref.GetNode(), &b);
    // An empty reference sorts before one that has a node.
    EXPECT_TRUE(CDecorRef::Less(CDecorRef(), ref));
    EXPECT_FALSE(CDecorRef::Less(ref, CDecorRef()));
    EXPECT_TRUE(CDecorRef::LessOrEqual(ref, other));
  }
  EXPECT_EQ(b.ListenerCount(), 0u);
}

}  // namespace
