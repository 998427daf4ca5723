/*
 * Exercises the value that updates its registered nodes and the visitor functions that pass one
 * call on to a series of nodes. RecordingNode replaces the real node behaviour with a log of
 * calls, so each test compares strings in call order instead of scene state. Walk feeds the nodes
 * to a visitor together with a context, which carries the arguments in and the result out. A
 * visitor ends the walk early by returning false, and an empty log on a later node proves that it
 * did.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "09-scene/node/CNode.h"
#include "09-scene/node/CNotifyingValue.h"
#include "09-scene/node/NodeVisitors.h"

namespace {

// A node that records what the shared routines ask of it.
class RecordingNode final : public CNode {
 public:
  explicit RecordingNode(std::uint32_t restTime = 0, bool acting = false)
      : CNode(0, 0, 0), restTime_(restTime), acting_(acting) {}

  void Request(const CScriptCommand& message) override { calls.push_back("Request " + message.GetName()); }
  void AddAction(CAction* action) override { calls.push_back(action != nullptr ? "AddAction" : "AddAction null"); }
  bool IsActingTree(std::int32_t kind, bool) override {
    calls.push_back("IsActing " + std::to_string(kind));
    return acting_;
  }
  std::uint32_t GetRestActionTimeTree(std::int32_t) override {
    calls.push_back("Rest");
    return restTime_;
  }
  void UpdateTransform() override { calls.push_back("UpdateTransform"); }
  void DeleteByPath(const std::string& path) override { calls.push_back("Delete '" + path + "'"); }

  std::vector<std::string> calls;

 private:
  std::uint32_t restTime_;
  bool acting_;
};

// Walks the nodes as ForEachHandlerReference does: in order, stopping when the visitor returns false.
void Walk(const std::vector<RecordingNode*>& nodes, HandlerReferenceVisitor visitor, void* context) {
  for (RecordingNode* node : nodes) {
    // False means stop, not failure; the answer lies in the context, so nothing is returned here.
    if (!visitor(node, context)) {
      return;
    }
  }
}

TEST(NotifyingValueTest, OnlyRealChangesUpdateTheNodesInOrder) {
  RecordingNode a;
  RecordingNode b;
  CNotifyingValue value(1.0);
  value.AddNode(&a);
  value.AddNode(&b);
  value.Set(1.0);
  // 2^-53 is half the gap between 1.0 and the next double, so the sum rounds to even and Set
  // receives exactly 1.0 again.
  value.Set(1.0 + 0x1p-53);
  EXPECT_TRUE(a.calls.empty());
  EXPECT_EQ(value.Get(), 1.0);

  value.Set(0.5);
  EXPECT_EQ(value.Get(), 0.5);
  EXPECT_EQ(a.calls, std::vector<std::string>{"UpdateTransform"});
  EXPECT_EQ(b.calls, std::vector<std::string>{"UpdateTransform"});

  // A removed node keeps its single entry from the change to 0.5, while the remaining one gets its
  // second.
  value.RemoveNode(&a);
  value.Set(0.25);
  EXPECT_EQ(a.calls.size(), 1u);
  EXPECT_EQ(b.calls.size(), 2u);
}

TEST(NodeVisitorsTest, RestActionTimeTakesTheLargestOrEndless) {
  RecordingNode n30(30);
  RecordingNode n120(120);
  RecordingNode endless(kEndlessActionTime);
  RecordingNode after(5);

  // The result starts at 0 and grows to the largest rest time met: 30, then 120.
  RestActionTimeContext finite{7, 0};
  Walk({&n30, &n120}, VisitRestActionTime, &finite);
  EXPECT_EQ(finite.result, 120u);

  RestActionTimeContext withEndless{7, 0};
  Walk({&n30, &endless, &after}, VisitRestActionTime, &withEndless);
  EXPECT_EQ(withEndless.result, kEndlessActionTime);
  EXPECT_TRUE(after.calls.empty());  // the walk stopped at the endless node
}

TEST(NodeVisitorsTest, IsActingStopsAtTheFirstActingNode) {
  RecordingNode idle;
  RecordingNode acting(0, true);
  RecordingNode after;
  IsActingContext context{3, true, false};
  Walk({&idle, &acting, &after}, VisitIsActing, &context);
  EXPECT_TRUE(context.found);
  EXPECT_EQ(idle.calls, std::vector<std::string>{"IsActing 3"});
  EXPECT_TRUE(after.calls.empty());

  IsActingContext none{3, true, false};
  Walk({&idle, &after}, VisitIsActing, &none);
  EXPECT_FALSE(none.found);
}

TEST(NodeVisitorsTest, ActionsRequestsAndDeletesReachEveryNode) {
  RecordingNode a;
  RecordingNode b;
  RequestContext request{CScriptCommand("Erase")};
  Walk({&a, &b}, VisitRequest, &request);
  AddActionContext add{nullptr};
  Walk({&a, &b}, VisitAddAction, &add);
  // Deleting takes no arguments, so this visitor is the one that runs without a context.
  Walk({&a, &b}, VisitDelete, nullptr);
  const std::vector<std::string> expected = {"Request Erase", "AddAction null", "Delete ''"};
  EXPECT_EQ(a.calls, expected);
  EXPECT_EQ(b.calls, expected);
}

}  // namespace
