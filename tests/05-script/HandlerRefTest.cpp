#include <gtest/gtest.h>

#include <climits>

#include "RuntimeStandIns.h"

namespace {

using namespace standin;

using HandlerRefTest = ScriptBoxTest;

TEST_F(HandlerRefTest, LabelRunsToItsEndFromADisabledChain) {
  ModuleSet modules;
  Module& module = modules.Add("Z:\\game\\main.s");
  Block& label = AddLabel(module.scope, "L", Actions(std::make_unique<Delay>(1), std::make_unique<Delay>(2)));
  CHandlerRef position;
  position.Reset();
  position.CallFar(CPath("Z:\\game\\main.s"), "L");
  EXPECT_EQ(position.GetSavedCount(), 1u);  // the empty position it came from
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(position.FetchStatement(modules), label.GetEntryAt(i));
  }
  EXPECT_EQ(position.FetchStatement(modules), nullptr);
  EXPECT_TRUE(position.IsDisabled());
}

TEST_F(HandlerRefTest, WaitsAndReturns) {
  ModuleSet modules;
  Module& module = modules.Add("Z:\\game\\main.s");
  AddLabel(module.scope, "L", Actions());
  CHandlerRef position;
  position.CallFar(CPath("Z:\\game\\main.s"), "L");
  position.AddWait(1);
  // The wait holds the position back: nothing is fetched and the index stays at 0.
  EXPECT_EQ(position.FetchStatement(modules), nullptr);
  EXPECT_FALSE(position.IsDisabled());
  EXPECT_EQ(position.GetCurrent()->index, 0);
  position.ConsumeWait(1);

  CHandlerRef copy(position);
  EXPECT_EQ(copy.GetLabelName(), "L");
  copy.Return();
  copy.Return();  // nothing saved any more
  EXPECT_TRUE(copy.IsDisabled());
  EXPECT_EQ(position.GetLabelName(), "L");

  position.AddWait(INT32_MAX);
  position.AddWait(INT32_MAX);
  // The sum stops at the maximum instead of overflowing.
  EXPECT_EQ(position.GetWaitCounter(), INT32_MAX);
  ExpectInternalError([&] { position.AddWait(-1); }, 20562, 233);
  ExpectInternalError([&] { position.ConsumeWait(-1); }, 20562, 226);
  ExpectInternalError(
      [&] {
        // Starts from a fresh position, since a wait left over would make the fetch return null
        // without looking for the module.
        position.Reset();
        position.CallFar(CPath("Z:\\game\\missing.s"), "L");
        position.FetchStatement(modules);
      },
      20548, 127);
  ExpectInternalError(
      [&] {
        position.Reset();
        position.CallFar(CPath("Z:\\game\\main.s"), "NoLabel");
        position.FetchStatement(modules);
      },
      20544, 48);
}

}  // namespace
