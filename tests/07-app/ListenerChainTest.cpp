/*
 * Checks the order in which CListenerChain calls its listeners, and what happens when the chain is
 * changed while a message is on its way through it. Several recorders write to one shared log, so
 * the log shows the order across listeners. Their optional actions run in the middle of a dispatch
 * and add, remove, clear or dispatch again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "07-app/ListenerChain.h"

namespace {

// A listener that records its name and runs an optional action, then answers its result.
class Recorder : public CMessageListener {
 public:
  Recorder(std::string name, std::vector<std::string>& log, int result = 0)
      : name_(std::move(name)), log_(log), result_(result) {}
  // The entry is logged before the action runs, so a listener that removes itself still shows up
  // for the current message.
  int HandleMessage(platform::WindowHandle, std::uint32_t message, platform::WPARAM, platform::LPARAM) override {
    log_.push_back(name_ + ":" + std::to_string(message));
    if (action) {
      action();
    }
    return result_;
  }
  std::function<void()> action;

 private:
  std::string name_;
  std::vector<std::string>& log_;
  int result_;
};

class ListenerChainTest : public ::testing::Test {
 protected:
  int Send(std::uint32_t message) { return chain.Dispatch(nullptr, message, 0, 0); }
  std::vector<std::string> log;
  CListenerChain chain;
};

TEST_F(ListenerChainTest, HigherPrioritiesFirstThenOrderOfAddition) {
  Recorder a("a", log), b("b", log), c("c", log);
  chain.Add(0, &a);
  chain.Add(10, &b);
  chain.Add(0, &c);
  // The same listener now has two entries, each with its own priority, and is called once for
  // each.
  chain.Add(-5, &a);
  EXPECT_EQ(Send(1), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"b:1", "a:1", "c:1", "a:1"}));
}

TEST_F(ListenerChainTest, FirstNonZeroResultStopsTheDispatch) {
  Recorder a("a", log), b("b", log, 7), c("c", log);
  chain.Add(0, &a);
  chain.Add(0, &b);
  chain.Add(0, &c);
  EXPECT_EQ(Send(1), 7);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(ListenerChainTest, SelfRemovalDuringDispatchKeepsTheRestOfTheCurrentMessage) {
  Recorder a("a", log), b("b", log);
  a.action = [&] { chain.Remove(&a); };
  chain.Add(0, &a);
  chain.Add(0, &b);
  Send(1);
  Send(2);
  // The walk goes on from the removed entry to b; the second message no longer finds a.
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
  EXPECT_EQ(chain.CountListeners(), 1);
}

TEST_F(ListenerChainTest, RemovingALaterListenerStopsItAtOnce) {
  Recorder a("a", log), b("b", log);
  a.action = [&] { chain.Remove(&b); };
  chain.Add(0, &a);
  chain.Add(0, &b);
  Send(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
}

TEST_F(ListenerChainTest, AdditionsDuringDispatchBehindTheCurrentEntryAreReached) {
  Recorder a("a", log), low("low", log), high("high", log);
  bool added = false;
  a.action = [&] {
    // Without this guard the second message would add both listeners again.
    if (!added) {
      added = true;
      chain.Add(-1, &low);
      chain.Add(1, &high);
    }
  };
  chain.Add(0, &a);
  Send(1);
  // Priority -1 lies behind the running entry and is still reached; priority 1 lies in front of it
  // and waits for the next message.
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "low:1"}));
  log.clear();
  Send(2);
  EXPECT_EQ(log, (std::vector<std::string>{"high:2", "a:2", "low:2"}));
}

TEST_F(ListenerChainTest, ClearDuringDispatchStopsEveryFurtherListener) {
  Recorder a("a", log), b("b", log);
  a.action = [&] { chain.Clear(); };
  chain.Add(0, &a);
  chain.Add(0, &b);
  Send(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
  EXPECT_EQ(chain.CountListeners(), 0);
  Send(2);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ListenerChainTest, NestedDispatchUnlinksOnlyWhenTheOuterOneEnds) {
  Recorder outer("outer", log), inner("inner", log), tail("tail", log);
  int depth = 0;
  outer.action = [&] {
    // Dispatches again on the first call only; the nested message also reaches this listener and
    // would otherwise recurse without end.
    if (depth++ == 0) {
      Send(2);
      // The inner dispatch removed "inner"; its entry must still be walkable here.
      EXPECT_EQ(chain.CountListeners(), 2);
    }
  };
  inner.action = [&] { chain.Remove(&inner); };
  chain.Add(0, &outer);
  chain.Add(0, &inner);
  chain.Add(0, &tail);
  Send(1);
  // Message 2 runs through completely inside outer's handling of message 1. After that, message 1
  // passes over the removed inner and goes on to tail.
  EXPECT_EQ(log, (std::vector<std::string>{"outer:1", "outer:2", "inner:2", "tail:2", "tail:1"}));
}

TEST_F(ListenerChainTest, ChainsNestAndTheSameListenerMayJoinTwice) {
  Recorder a("a", log);
  CListenerChain inner;
  inner.Add(0, &a);
  inner.Add(0, &a);
  // A chain is a listener too, so a whole chain can be one entry of another.
  chain.Add(0, &inner);
  Send(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a:3", "a:3"}));
  // One call takes out both entries of the listener.
  inner.Remove(&a);
  EXPECT_EQ(inner.CountListeners(), 0);
}

}  // namespace
