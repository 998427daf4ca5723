/*
 * Checks how a scene tree is addressed by path: selecting nodes with patterns, alternatives and
 * relative components, and adding, renaming, moving, deleting and locating them. The fixture
 * starts a recording root, and a test builds its tree below that or below a root of its own.
 * Requests sent by path are read back from the nodes that received them, and draw order is
 * compared with written-out lists or with a simple model. Refused operations are recognised by the
 * numbers their errors carry.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "02-base/math/CRandom.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/SceneTestSupport.h"

namespace {

using scenetest::AddStarted;
using scenetest::Box;
using scenetest::DrawOrderNames;
using scenetest::Host;

// A node that records the requests it receives.
class Listener final : public Box {
 public:
  void Request(const CScriptCommand& message) override { requests.push_back(message.GetName()); }
  std::vector<std::string> requests;
};

class NodePathsTest : public scenetest::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    root_.Reset();
    root_.Start();
  }

  // Every listener node under the root that received a request, as "path" entries in name order.
  std::vector<std::string> Reached(CNodeBase& node) {
    std::vector<std::string> reached;
    // Nodes of other types are skipped, but their children are still searched. A node is listed
    // once however many requests it got, and the list follows the tree, not the order of the
    // visits.
    if (auto* listener = dynamic_cast<Listener*>(&node); listener != nullptr && !listener->requests.empty()) {
      reached.push_back(node.GetPath().empty() ? "(root)" : node.GetPath());
      listener->requests.clear();
    }
    for (const auto& [name, child] : node.GetChildren()) {
      for (const std::string& path : Reached(*child)) {
        reached.push_back(path);
      }
    }
    return reached;
  }

  Listener root_;
};

TEST_F(NodePathsTest, SelectionsExpandPatternsAlternativesAndRelativeComponents) {
  // "cbtn" contains "btn" but does not start with it, so "btn*" must leave it out.
  for (const char* name : {"a", "b", "btn1", "btn2", "cbtn"}) {
    AddStarted<Listener>(root_, name);
  }
  AddStarted<Listener>(root_, "a/x");
  AddStarted<Listener>(root_, "b/c");
  // In the case from "a/x", "../../btn1" climbs through a to the root and goes down to btn1, while
  // ".." stops at a. The result lists a first because it is in name order.
  const struct {
    const char* from;
    const char* path;
    std::vector<std::string> reached;
  } cases[] = {
      {"", "a,b/c", {"a", "b/c"}},
      {"", "a, a/x", {"a", "a/x"}},  // a visited once with the joined rests "" and "x"
      {"", "btn*", {"btn1", "btn2"}},
      {"", "*/c", {"b/c"}},
      {"", "", {"(root)"}},
      {"", ".", {"(root)"}},
      {"", "..", {}},  // the root has no parent
      {"", "missing,a", {"a"}},
      {"a", "../b", {"b"}},
      {"a/x", "../../btn1,..", {"a", "btn1"}},
      {"", "./a/x", {"a/x"}},
  };
  for (const auto& c : cases) {
    root_.ResolvePath(c.from)->RequestByPath(c.path, CScriptCommand("Poke"));
    EXPECT_EQ(Reached(root_), c.reached) << "'" << c.path << "' from '" << c.from << "'";
  }
}

TEST_F(NodePathsTest, EachNodeIsVisitedOncePerLevelWhateverTheRoutesAndThePathsLength) {
  std::vector<std::string> log;
  // Logs each request as it arrives, so unlike Reached it shows repeated visits and their order.
  class Logger final : public Box {
   public:
    explicit Logger(std::vector<std::string>* log) : log_(log) {}
    void Request(const CScriptCommand&) override { log_->push_back(GetPath().empty() ? "(root)" : GetPath()); }

   private:
    std::vector<std::string>* log_;
  };
  Logger root(&log);
  root.Reset();
  root.Start();
  for (int i = 0; i < 10; ++i) {
    auto child = std::make_unique<Logger>(&log);
    Logger* added = child.get();
    root.AddChildByPath("c" + std::to_string(i), std::move(child));
    added->Reset();
    added->Start();
  }
  std::string climbs;
  for (int i = 0; i < 14; ++i) {
    climbs += "*/../";
  }
  // This makes 131072 components, so a walk that recursed once for each would need a stack that
  // deep.
  std::string dots;
  for (int i = 0; i < (1 << 17); ++i) {
    dots += "./";
  }
  // For "c2,c1/..,c1" the key c1 comes first: c1 itself is visited, then its rest ".." leads to
  // the root, and c2 follows after that subtree. In "c3,./c3" the node is met at the first level
  // and again one level below ".", so it is logged twice.
  const struct {
    std::string path;
    std::vector<std::string> order;
  } cases[] = {
      // The parent of every child is one node at one level. Keys go in byte order, each subtree before the next key.
      {"*/..", {"(root)"}},
      {"c1/..,c2/..", {"(root)"}},
      {"c2,c1/..,c1", {"c1", "(root)", "c2"}},
      {"c3,./c3", {"c3", "c3"}},  // two levels
      {climbs + "c3", {"c3"}},
      {dots + "c4", {"c4"}},
      {climbs + "*", {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"}},
  };
  for (const auto& c : cases) {
    log.clear();
    root.RequestByPath(c.path, CScriptCommand("Poke"));
    EXPECT_EQ(log, c.order) << c.path.substr(0, 40);
  }
  EXPECT_EQ(root.GetRestActionTimeByPath(climbs + dots + "c5", kChannelAll), 0u);
  EXPECT_TRUE(root.ExistsByPath(climbs + dots + "c5"));
  // c6 is reached over many routes but must be deleted once, which the count of 1 confirms.
  root.DeleteByPath(climbs + "c6");
  EXPECT_EQ(root.FindByPath("c6"), nullptr);
  EXPECT_EQ(root.GetRemovedCount(), 1u);
  root.StopAllActions();
}

TEST_F(NodePathsTest, QueriesCombineTheirAnswers) {
  std::vector<std::string> log;
  Box* a = AddStarted(root_, "a");
  Box* b = AddStarted(root_, "b");
  scenetest::Slide slow(kActionCategoryMotion, kChannelMove, 250, &log, "slow");
  scenetest::Slide fast(kActionCategoryMotion, kChannelMove, 100, &log, "fast");
  a->AddAction(&fast);
  b->AddAction(&slow);
  // Rest times combine to the longest one: 100 for a and 250 for b give 250. A selection that
  // matches no node gives 0.
  EXPECT_EQ(root_.GetRestActionTimeByPath("a,b", kChannelAll), 250u);
  EXPECT_EQ(root_.GetRestActionTimeByPath("*", kChannelAll), 250u);
  EXPECT_EQ(root_.GetRestActionTimeByPath("none", kChannelAll), 0u);
  EXPECT_TRUE(root_.IsActingByPath("*", kChannelMove, true));
  EXPECT_FALSE(root_.IsActingByPath("x*", kChannelMove, true));
  EXPECT_FALSE(root_.TestActionFlagByPath("a", kChannelMove, true));  // not past its first step yet
  EXPECT_TRUE(root_.ExistsByPath("*"));
  // The empty path names the node itself, so it exists. Among alternatives, one match is enough.
  EXPECT_TRUE(root_.ExistsByPath(""));
  EXPECT_TRUE(root_.ExistsByPath("z,b"));
  EXPECT_FALSE(root_.ExistsByPath("z"));
  EXPECT_FALSE(a->ExistsByPath("*"));
  root_.StopAllActions();  // before the log goes
}

TEST_F(NodePathsTest, AddChildLinksTheNodeAndKeepsDrawOrderByDepth) {
  Host owner;
  Host stage;
  // The links and the level are set before the children are added, because each new child is
  // expected to take them over.
  root_.SetOwner(&owner);
  root_.SetStage(&stage);
  root_.SetLanguageLevel(600);
  AddStarted(root_, "mid1", 0, 0, 5);
  AddStarted(root_, "top", 0, 0, 9);
  Box* low = AddStarted(root_, "low", 0, 0, 1);
  // It has the same depth as mid1 and goes above it: among equals, the later arrival is drawn
  // later.
  Box* mid2 = AddStarted(root_, "mid2", 0, 0, 5);
  EXPECT_EQ(DrawOrderNames(root_), (std::vector<std::string>{"low", "mid1", "mid2", "top"}));
  EXPECT_EQ(low->GetOwnerHost(), &owner);
  EXPECT_EQ(low->GetStage(), &stage);
  EXPECT_EQ(low->GetLanguageLevel(), 600);
  EXPECT_EQ(low->GetParent(), &root_);

  // The same depth again: on top of its equal-depth siblings; already on top: untouched.
  CNodeBase* mid1 = root_.FindByPath("mid1");
  mid1->SetDepth(5);
  EXPECT_EQ(DrawOrderNames(root_), (std::vector<std::string>{"low", "mid2", "mid1", "top"}));
  root_.ClearDirty();
  mid1->SetDepth(5);
  EXPECT_FALSE(mid1->IsChanged());
  low->SetDepth(20);
  EXPECT_EQ(DrawOrderNames(root_), (std::vector<std::string>{"mid2", "mid1", "top", "low"}));
  // low moves directly below mid2 and takes over its depth, so 20 becomes 5 and the list stays
  // sorted by depth.
  root_.PlaceBelowSibling(low, mid2);
  EXPECT_EQ(DrawOrderNames(root_), (std::vector<std::string>{"low", "mid2", "mid1", "top"}));
  EXPECT_EQ(low->GetDepth(), 5);
}

TEST_F(NodePathsTest, AddChildWalksThePathComponentByComponent) {
  Box* a = AddStarted(root_, "a");
  AddStarted(root_, "a/b");
  std::string downAndUp;
  for (int i = 0; i < (1 << 12); ++i) {
    downAndUp += "a/../";
  }
  // In "a/b/../y" the walk goes to a, to b and back to a, where y is added. The node is then found
  // as "a/y", since the ".." steps leave no trace in its path.
  const struct {
    std::string path;
    std::string found;  // where the new node is found from the root
    const CNodeBase* parent;
  } cases[] = {
      {"a/../x", "x", &root_},      {"a/b/../y", "a/y", a}, {downAndUp + "far", "far", &root_},
      {"a/b/../../z", "z", &root_}, {"n/", "n", &root_},  // nothing after the last "/": the name before it
      {"a/b/..", "a//", a},                               // ".." last: the parent takes the node under the empty name
      {"a/b/../b/../w", "a/w", a},
  };
  for (const auto& c : cases) {
    auto node = std::make_unique<Box>();
    const Box* added = node.get();
    root_.AddChildByPath(c.path, std::move(node));
    EXPECT_EQ(root_.FindByPath(c.found), added) << c.path.substr(0, 40);
    EXPECT_EQ(added->GetParent(), c.parent) << c.path.substr(0, 40);
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// The draw order after any mix of insertions, depth changes, placements, moves and deletions is the one of a plain
// list that inserts a node before the first sibling of a greater depth.
TEST_F(NodePathsTest, DrawOrderFollowsDepthThenArrivalOverRandomChanges) {
  // The plain list that the tree is compared with. Index 0 is drawn first, and depths never
  // decrease towards the end.
  struct Model {
    std::vector<std::pair<std::string, std::int32_t>> order;
    // Gives order.size() for a missing name. Remove therefore needs a name that is present, since
    // erasing at the end is undefined.
    std::size_t Find(const std::string& name) const {
      for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].first == name) {
          return i;
        }
      }
      return order.size();
    }
    // Passes nodes of the same depth as well, so the newcomer lands on top of them: depth 1 into
    // 0, 1, 1, 2 goes to index 3.
    void Insert(const std::string& name, std::int32_t depth) {
      std::size_t at = 0;
      while (at < order.size() && order[at].second <= depth) {
        ++at;
      }
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), {name, depth});
    }
    void Remove(const std::string& name) { order.erase(order.begin() + static_cast<std::ptrdiff_t>(Find(name))); }
    std::vector<std::string> Names() const {
      std::vector<std::string> names;
      for (const auto& entry : order) {
        names.push_back(entry.first);
      }
      return names;
    }
  };
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    CRandom random;
    random.Seed(seed);
    // count must not be 0. The model's list meets this because "other" is never taken out of it.
    const auto draw = [&random](std::size_t count) { return static_cast<std::size_t>(random.Next()) % count; };
    Box root;
    root.Reset();
    root.Start();
    Box* other = AddStarted(root, "other");
    // Nodes move into "other", which stays where it is.
    Model model{{{"other", 0}}};
    Model otherModel;
    int made = 0;
    for (int step = 0; step < 300; ++step) {
      // Of the ten values, four add a node, two set a depth, two place a node below another, one
      // deletes and one moves. Depths come from 0 to 3, so equal depths turn up often.
      const std::size_t choice = draw(10);
      const auto depth = static_cast<std::int32_t>(draw(4));
      if (choice < 4) {
        const std::string name = "n" + std::to_string(made++);
        AddStarted(root, name, 0, 0, depth);
        model.Insert(name, depth);
        continue;
      }
      const std::string name = model.order[draw(model.order.size())].first;
      if (name == "other") {
        continue;
      }
      CNodeBase* node = root.FindByPath(name);
      if (choice < 6) {
        node->SetDepth(depth);
        const std::size_t at = model.Find(name);
        const std::int32_t old = model.order[at].second;
        // Setting the depth that a node already has lifts it above its equals, unless it is on top
        // of them; then nothing moves.
        const bool onTop = at + 1 == model.order.size() || model.order[at + 1].second != old;
        if (depth != old || !onTop) {
          model.Remove(name);
          model.Insert(name, depth);
        }
      } else if (choice < 8) {
        const std::string below = model.order[draw(model.order.size())].first;
        root.PlaceBelowSibling(node, root.FindByPath(below));
        const std::size_t target = model.Find(below);
        const std::size_t at = model.Find(name);
        if (name != below) {
          const std::int32_t siblingDepth = model.order[target].second;
          // Already directly below the target: the position stays and the depth alone is taken
          // over.
          if (at + 1 == target) {
            model.order[at].second = siblingDepth;
          } else {
            // Find runs again after the removal because the target may have moved down by one.
            // Placing p below s in p, q, r, s: s goes from index 3 to 2, and the result is q, r,
            // p, s.
            model.Remove(name);
            model.order.insert(model.order.begin() + static_cast<std::ptrdiff_t>(model.Find(below)),
                               {name, siblingDepth});
          }
        }
      } else if (choice < 9) {
        root.DeleteByPath(name);
        model.Remove(name);
      } else {
        // The move keeps the depth, and in "other" the node counts as a new arrival. The depth is
        // read before Remove drops the entry.
        const std::int32_t kept = model.order[model.Find(name)].second;
        root.MoveByPath(name, "other/" + name);
        model.Remove(name);
        otherModel.Insert(name, kept);
      }
      ASSERT_EQ(DrawOrderNames(root), model.Names()) << "seed " << seed << " step " << step;
      ASSERT_EQ(DrawOrderNames(*other), otherModel.Names()) << "seed " << seed << " step " << step;
    }
    // An insertion skips the check inside the loop and is covered by a later step. This one covers
    // insertions at the very end.
    EXPECT_EQ(DrawOrderNames(root), model.Names()) << "seed " << seed;
    root.StopAllActions();
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(NodePathsTest, TreeOperationErrorsStopWithTheirLines) {
  AddStarted(root_, "a");
  AddStarted(root_, "a/b");
  AddStarted(root_, "c");
  root_.SetLanguageLevel(600);
  // The rows share one tree, so each refused call must leave a, a/b and c in place for the rows
  // after it. The number tells which check refused the call.
  const struct {
    std::function<void()> call;
    int line;
  } cases[] = {
      {[&] { root_.AddChildByPath("x*", std::make_unique<Box>()); }, 454},
      {[&] { root_.AddChildByPath("../x", std::make_unique<Box>()); }, 462},
      {[&] { root_.AddChildByPath("a", std::make_unique<Box>()); }, 477},
      {[&] { root_.AddChildByPath("q/x", std::make_unique<Box>()); }, 512},
      {[&] { root_.RenameByPath("a", "c"); }, 1005},
      {[&] { root_.MoveByPath("a/b", "missing/b"); }, 1026},
      {[&] { root_.MoveByPath("a", "a/b/a"); }, 1026},  // into its own subtree
      {[&] { root_.MoveByPath("a/b", "c"); }, 1038},
      {[&] { root_.RenameByPath("a", "x/y"); }, 1080},
      {[&] { root_.RenameByPath("a/b", "c/b"); }, 1087},
      {[&] { root_.GetChildName(root_.FindByPath("a/b")); }, 1156},
      {[&] {
         CTransform2D out;
         root_.GetMatrixToPath("a/*", out);
       },
       1333},
      {[&] {
         CTransform2D out;
         root_.GetMatrixToPath("a/z", out);
       },
       1343},
      {[&] {
         double x = 0, y = 0;
         root_.GetPositionByPath("*", &x, &y);
       },
       1400},
      {[&] {
         double x = 0, y = 0;
         root_.GetPositionByPath("a/z", &x, &y);
       },
       1410},
  };
  for (const auto& c : cases) {
    ExpectInternalError(c.call, 20036, c.line);
  }
  // Below level 600 a rename onto a taken name is dropped.
  root_.SetLanguageLevel(500);
  // Drops what the refused calls above may have left, so that the last check sees this rename
  // alone.
  boxes_.Clear();
  root_.RenameByPath("a", "c");
  EXPECT_NE(root_.FindByPath("a"), nullptr);
  EXPECT_NE(root_.FindByPath("c"), nullptr);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(NodePathsTest, ResolveFindNamesAndPaths) {
  Box* a = AddStarted(root_, "a");
  Box* b = AddStarted(root_, "b");
  Box* x = AddStarted(*a, "x");
  // Leading "." and ".." are followed from the node. a has no child q, and "./q" still gives a.
  EXPECT_EQ(a->ResolvePath("./q"), a);
  EXPECT_EQ(a->ResolvePath("../b"), b);
  EXPECT_EQ(x->ResolvePath("../../b"), b);
  EXPECT_EQ(root_.ResolvePath("a/../b"), nullptr);  // ".." counts only at the start
  EXPECT_EQ(root_.ResolvePath(".."), nullptr);
  EXPECT_EQ(root_.FindByPath("a/x"), x);
  EXPECT_EQ(root_.FindByPath("./a"), nullptr);
  EXPECT_EQ(x->GetPath(), "a/x");
  EXPECT_EQ(x->GetName(), "x");
  EXPECT_EQ(root_.GetPath(), "");
  std::string path;
  EXPECT_TRUE(root_.FindDescendantPath(x, path));
  EXPECT_EQ(path, "a/x");
  EXPECT_FALSE(a->FindDescendantPath(b, path));
  Host host;
  // GetPathFrom counts from the root of the given host, so a itself has the empty path.
  host.root = a;
  EXPECT_EQ(x->GetPathFrom(&host), "x");
  EXPECT_EQ(a->GetPathFrom(&host), "");
}

TEST_F(NodePathsTest, RenameAndMoveTellTheOwnerHost) {
  Host owner;
  owner.root = &root_;
  root_.SetOwner(&owner);
  AddStarted(root_, "a");
  Box* b = AddStarted(root_, "a/b");
  AddStarted(root_, "c");
  root_.RenameByPath("a/b", "a/d");
  EXPECT_EQ(root_.FindByPath("a/d"), b);
  root_.MoveByPath("a/d", "c/b");
  EXPECT_EQ(root_.FindByPath("c/b"), b);
  EXPECT_EQ(root_.FindByPath("a/d"), nullptr);
  EXPECT_EQ(b->GetParent(), root_.FindByPath("c"));
  EXPECT_EQ(b->GetOwnerHost(), &owner);
  root_.MoveByPath("c/b", "c/e");  // same parent: a rename
  EXPECT_EQ(root_.FindByPath("c/e"), b);
  const std::vector<std::string> expected = {"renamed d from a/b", "renamed b from a/d", "renamed e from c/b"};
  std::vector<std::string> renames;
  for (const std::string& event : owner.events) {
    // The owner also records other events, such as registrations, which are not compared here.
    if (event.starts_with("renamed")) {
      renames.push_back(event);
    }
  }
  EXPECT_EQ(renames, expected);
}

TEST_F(NodePathsTest, DeleteKeepsTheNodeUntilThePurgeAndDetachHandsItOver) {
  Host owner;
  root_.SetOwner(&owner);
  Box* x = AddStarted(root_, "x");
  AddStarted(*x, "inner");
  Box* y = AddStarted(root_, "y");
  AddStarted(root_, "z");
  // The deleted node leaves the tree but is kept in the parent's removed list, so x may be read
  // until PurgeRemoved and must not be used after it.
  root_.DeleteByPath("x");
  EXPECT_EQ(root_.FindByPath("x"), nullptr);
  EXPECT_FALSE(root_.ExistsByPath("x"));
  EXPECT_EQ(root_.GetRemovedCount(), 1u);
  EXPECT_TRUE(x->IsSuspended());
  EXPECT_EQ(x->GetRemovedCount(), 1u);  // its child went with its finalisation
  root_.PurgeRemoved();
  EXPECT_EQ(root_.GetRemovedCount(), 0u);

  // Unlike a deletion, this passes ownership to the caller and clears the parent, the owner host
  // and the name.
  std::unique_ptr<CNodeBase> detached = root_.DetachByPath("y");
  EXPECT_EQ(detached.get(), y);
  EXPECT_EQ(y->GetParent(), nullptr);
  EXPECT_EQ(y->GetOwnerHost(), nullptr);
  EXPECT_EQ(y->GetName(), "");
  EXPECT_EQ(root_.DetachByPath("missing"), nullptr);

  // The empty path deletes the node itself; ".." from a child deletes the child's parent.
  Box* z = static_cast<Box*>(root_.FindByPath("z"));
  AddStarted(*z, "w");
  // The call runs on w while it deletes w's own parent. w remains valid during it because deleted
  // nodes are kept until the purge.
  z->FindByPath("w")->DeleteByPath("..");
  EXPECT_EQ(root_.FindByPath("z"), nullptr);
  EXPECT_EQ(DrawOrderNames(root_), std::vector<std::string>{});
}

TEST_F(NodePathsTest, PositionAndMatrixOfADescendant) {
  Box* a = AddStarted(root_, "a", 100, 0);
  a->SetScale(2.0, 2.0);
  AddStarted(*a, "b", 10, 5);
  double x = 0;
  double y = 0;
  // b stands at (10, 5) inside a, which is at (100, 0) with scale 2: 100 + 10 * 2 = 120 and 0 + 5
  // * 2 = 10.
  root_.GetPositionByPath("a/b", &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(120.0, 10.0));
  CTransform2D m;
  // The matrix maps a point of b to the root: x = 1 is scaled by 2 and lands at 120 + 2 = 122.
  root_.GetMatrixToPath("a/b", m);
  double px = 1.0;
  double py = 0.0;
  m.TransformPoint(px, py);
  EXPECT_EQ(std::make_pair(px, py), std::make_pair(122.0, 10.0));
}

TEST_F(NodePathsTest, ActivateChildStartsWithoutTheEnterHooks) {
  auto node = std::make_unique<Box>();
  Box* added = node.get();
  root_.AddChildByPath("n", std::move(node));
  added->Reset();
  // A full Start would also run the enter and entered hooks; this activates the node with the
  // start hook alone.
  root_.ActivateChildByPath("n");
  EXPECT_EQ(added->hooks, std::vector<std::string>{"start"});
  EXPECT_TRUE(added->IsActive());
}

}  // namespace
