/*
 * Records what scene code does to its nodes as plain strings and numbers, so that a test can
 * compare whole sequences of calls. A test hangs boxes into a tree with AddStarted, lets slides
 * move them and then reads the lists kept by the host, the boxes and a log that slides may share.
 * The lists grow in call order and are not emptied here, so a test that wants only later calls
 * clears them itself. BoxTest covers the failing paths: it resets the error state around each test
 * and catches the abort a fatal error throws.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "05-script/StandInContext.h"
#include "09-scene/node/CNode.h"
#include "09-scene/tasks/CExecAction.h"
#include "09-scene/tasks/CTimedAction.h"

namespace scenetest {

// A host that records what nodes tell it, can override the time of its nodes and names a root node.
class Host : public standin::Context {
 public:
  CNodeBase* GetRootNode() override { return root; }
  void RegisterNode(CNodeBase* node) override { events.push_back("register " + Name(node)); }
  void UnregisterNode(CNodeBase* node) override { events.push_back("unregister " + Name(node)); }
  // The same value is answered for whichever node asks and whatever time it passes, so a test sets
  // overrideElapsed once for the whole tree.
  std::int32_t OverrideElapsed(CNodeBase*, std::uint32_t) override { return overrideElapsed; }
  void OnActionFinished(CNodeBase* node, std::int32_t channel) override {
    events.push_back("finished " + Name(node) + " " + std::to_string(channel));
  }
  // The name is read after the change, so renaming a to b gives "renamed b from " followed by the
  // old path as it was passed in.
  void NodeRenamed(CNodeBase* node, const std::string& oldPath) override {
    events.push_back("renamed " + Name(node) + " from " + oldPath);
  }

  // Null is answered with "?", so the recorders above can pass on a missing node without a check
  // of their own.
  static std::string Name(CNodeBase* node) { return node != nullptr ? node->GetName() : "?"; }

  CNodeBase* root = nullptr;
  std::int32_t overrideElapsed = -1;
  std::vector<std::string> events;
};

// A plain node with a size, painting its local rectangle: visible, hit inside it, recording what it is asked.
class Box : public CNode {
 public:
  Box(std::int32_t x = 0, std::int32_t y = 0, std::int32_t depth = 0, std::int32_t w = 10, std::int32_t h = 10)
      : CNode(x, y, depth), width(w), height(h) {}

  // The copy takes over the box's own fields too: recorded updates and hooks, the drawn flag and
  // the onUpdate callback. A test that counts calls on a clone starts from those of the source.
  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<Box>(*this); }
  void GetSize(std::int32_t* w, std::int32_t* h) override {
    *w = width;
    *h = height;
  }
  void GetDrawRect(CRect* rect) override { GetLocalRect(rect); }
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override {
    CTransform2D content;
    return ThenTransform(ComputeContentMatrix(content), parentMatrix).IsVisible();
  }
  // The point arrives in screen coordinates and is brought back into the box's own space before
  // the comparison. The right and bottom edges lie outside: with width 10, x = 9.9 hits and x = 10
  // misses.
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool) override {
    CTransform2D content;
    const CTransform2D screen = ThenTransform(ComputeContentMatrix(content), parentMatrix);
    InverseTransformPoint(screen, x, y);
    return x >= 0 && y >= 0 && x < width && y < height;
  }
  void Update(std::uint32_t ms) override {
    // The callback runs before this frame's time is recorded and before the base class updates, so
    // it sees only the updates of earlier frames and can change the box ahead of the base update.
    if (onUpdate) {
      onUpdate(*this);
    }
    updates.push_back(ms);
    CNode::Update(ms);
  }
  void DrawSelf(CPixelBuffer&, const CTransform2D&, const CRect&, std::int32_t) override { drawn = true; }
  void OnStart() override { hooks.push_back("start"); }
  void OnStop() override { hooks.push_back("stop"); }
  void OnEnter(std::int32_t) override { hooks.push_back("enter"); }
  void OnEntered(std::int32_t) override { hooks.push_back("entered"); }

  std::int32_t width;
  std::int32_t height;
  bool drawn = false;
  std::vector<std::uint32_t> updates;
  std::vector<std::string> hooks;
  std::function<void(Box&)> onUpdate;
};

// A timed action of one slot that moves the node along x by one pixel per ms: total 0 ends at once, a negative
// total runs without end. Begin answers the given value (appearance actions may decline). Every copy records into
// the shared log.
class Slide final : public CTimedAction {
 public:
  // A null log switches recording off. The tag starts every entry, which keeps several slides
  // apart in one log, as in "a begin" and "b begin".
  Slide(int category, int channel, std::int32_t total, std::vector<std::string>* log, std::string tag,
        bool begins = true)
      : category_(category), channel_(channel), total_(total), log_(log), tag_(std::move(tag)), begins_(begins) {}

  int GetCategory() const override { return category_; }
  int GetTypeCode() const override { return 40004; }
  int GetChannel() const override { return channel_; }
  bool Begin(CNodeBase& node) override {
    startX_ = node.GetPosX();
    Log("begin");
    return begins_;
  }
  void Step(CNodeBase& node, std::uint32_t ms) override {
    // With a total the elapsed time stops at it: total 100 stepped twice by 70 gives 70, then 100
    // and not 140. The log still gets the full 70 both times.
    elapsed_ = total_ < 0 ? elapsed_ + ms : std::min<std::int64_t>(elapsed_ + ms, total_);
    // The place is counted from the x seen in Begin, not from the current one, so a change of x
    // made by others between two steps is overwritten. The y coordinate is kept as it is.
    node.SetPosition(startX_ + static_cast<double>(elapsed_), node.GetPosY());
    Log("step " + std::to_string(ms));
  }
  bool IsRunning() const override { return total_ < 0 || elapsed_ < total_; }
  bool IsInProgress() const override { return IsRunning() && elapsed_ > 0; }
  // The copy starts afresh, with no elapsed time and no start position, even when the source is
  // halfway through; it needs its own Begin before it steps.
  std::unique_ptr<CTimedAction> Copy() const override {
    return std::make_unique<Slide>(category_, channel_, total_, log_, tag_, begins_);
  }
  // Step never lets the elapsed time pass a total of zero or more, so the difference cannot drop
  // below zero and wrap in the unsigned result. Total 100 after 70 ms leaves 30.
  std::uint32_t GetRestTime() const override {
    return total_ < 0 ? kEndlessRestTime : static_cast<std::uint32_t>(total_ - elapsed_);
  }
  void Finish(CNodeBase& node) override {
    Log("finish");
    CTimedAction::Finish(node);
  }

 private:
  void Log(const std::string& what) {
    if (log_ != nullptr) {
      log_->push_back(tag_ + " " + what);
    }
  }

  int category_;
  int channel_;
  std::int64_t total_;
  std::int64_t elapsed_ = 0;
  double startX_ = 0.0;
  std::vector<std::string>* log_;
  std::string tag_;
  bool begins_;
};

// An instant action that sets the origin.
class SetOriginNow final : public CExecAction {
 public:
  SetOriginNow(double x, double y) : x_(x), y_(y) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<SetOriginNow>(x_, y_); }
  int GetTypeCode() const override { return 40028; }
  void Execute(CNodeBase& node) const override { node.SetOrigin(x_, y_); }

 private:
  double x_;
  double y_;
};

// Records message boxes; ExpectInternalError asserts the single fatal box a call ends in.
class BoxTest : public testing::Test {
 protected:
  void SetUp() override {
    // Error reports are kept outside the fixture, so they are reset both before and after each
    // test to keep one test's errors out of the next.
    ResetErrorReportsForTest();
    boxes_.SetEcho(false);
  }
  void TearDown() override { ResetErrorReportsForTest(); }

  template <class F>
  void ExpectInternalError(F&& call, int fileId, int line) {
    // Boxes shown before the call are dropped, so the count of one below covers this call alone.
    boxes_.Clear();
    try {
      call();
      ADD_FAILURE() << "no fatal error, expected " << fileId << "/" << line;
    } catch (const CException_Abort&) {
    }
    // A failed assertion leaves only this helper, not the calling test. It also guards the reads
    // of the first box that follow.
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].title, "Internal Error");
    EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, fileId);
    EXPECT_EQ(boxes_.Boxes()[0].line, line) << "expected " << fileId << "/" << line;
  }

  platform::ScopedHeadlessMessageBoxes boxes_;
};

// Adds a started child under the path.
template <class Node = Box, class... Args>
Node* AddStarted(CNodeBase& parent, const std::string& path, Args... args) {
  auto node = std::make_unique<Node>(args...);
  // The plain pointer is taken before the move hands ownership to the parent. It is what the
  // caller gets back, usable as long as the node lives in the tree.
  Node* added = node.get();
  parent.AddChildByPath(path, std::move(node));
  // The node is reset and started only once it hangs in the tree, so whatever these calls look up
  // through the parent is in place.
  added->Reset();
  added->Start();
  return added;
}

// The names of a node's children in draw order.
inline std::vector<std::string> DrawOrderNames(const CNodeBase& node) {
  std::vector<std::string> names;
  for (const CNodeBase* child : node.GetDrawOrder()) {
    names.push_back(child->GetName());
  }
  return names;
}

}  // namespace scenetest
