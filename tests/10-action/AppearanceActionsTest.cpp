// Appearance effects: the Enter and Exit shapes against their formulas, and the show, hide and replace rules of
// the actions.
#include <cmath>
#include <numbers>

#include "02-base/math/CRandom.h"
#include "09-scene/SceneTestSupport.h"
#include "10-action/decor/AppearanceActions.h"

namespace {

using scenetest::AddStarted;
using scenetest::Box;

// Used for the sine terms of the expected shapes: a phase that is half over has reached sin(pi /
// 4), about 0.707, of its way.
constexpr double kPi = std::numbers::pi;

TEST(AppearanceEffectsTest, ShapesFollowTheirFormulas) {
  struct Case {
    bool exit;
    std::int32_t code;
    double f;
    // Some effects count their change in pixels, so the scale depends on the size. Enter 3 on 100
    // by 50 starts at 0.76 by 0.52, which is 24 pixels less on either axis (24 / 100 and 24 / 50).
    std::int32_t w;
    std::int32_t h;
    AppearanceShape expected;
  };
  const Case cases[] = {
      {false, 1, 0.3, 100, 50, {1, 1, 1}},
      {false, 2, 0.25, 100, 50, {0.25, 1, 1}},
      {false, 3, 0.0, 100, 50, {0, 0.76, 0.52}},
      {false, 3, 0.33, 100, 50, {0.5, 0.76 + 0.24 * std::sin(kPi / 4) + 0.08, 0.52 + 0.48 * std::sin(kPi / 4) + 0.16}},
      {false, 3, 0.83, 100, 50, {1, 0.96, 0.92}},
      {false, 3, 1.0, 100, 50, {1, 1, 1}},
      {false, 5, 0.5, 0, 50, {1, 1, 1}},  // no size: nothing
      {false, 18, 0.0, 100, 50, {0, 1.24, 1.48}},
      {false, 6, 0.125, 10, 10, {0.25, 1.6, 1.6}},
      {false, 8, 0.75, 10, 10, {1, 1.05, 1.05}},
      {false, 9, 0.3, 10, 10, {0.5, 0.5 * std::sin(kPi / 4) + 0.65, 0.5 * std::sin(kPi / 4) + 0.65}},
      {false, 11, 0.8, 10, 10, {1, 0.99, 0.99}},
      {false, 12, 0.0, 10, 10, {0, 0.5, 0.5}},
      {false, 15, 0.0, 10, 10, {0, 1.5, 1.5}},
      {false, 17, 1.0, 10, 10, {1, 1, 1}},
      {true, 2, 0.5, 10, 10, {0.5, 1, 1}},
      {true, 3, 0.0, 10, 10, {0, 0.5, 0.5}},
      {true, 4, 0.3, 10, 10, {0.5, 0.5 * std::sin(kPi / 4) + 0.65, 0.5 * std::sin(kPi / 4) + 0.65}},
      {true, 4, 0.8, 10, 10, {1, 0.9, 0.9}},
      {true, 5, 0.0, 100, 50, {0, 0.84, 0.68}},
      {true, 6, 0.125, 10, 10, {0.25, 1.5, 1.5}},
      {true, 6, 0.75, 10, 10, {1, 1.05, 1.05}},
  };
  for (const Case& c : cases) {
    // Enter and Exit codes are separate tables: at 0.0, code 3 gives scales of 0.76 and 0.52 for
    // Enter but 0.5 and 0.5 for Exit. For an Exit f is the part still shown, so 0.0 is the end,
    // with opacity 0.
    const AppearanceEffect effect = c.exit ? GetExitEffect(c.code) : GetEnterEffect(c.code);
    const AppearanceShape shape = ComputeAppearance(effect, c.f, c.w, c.h, 0);
    const std::string label = (c.exit ? "exit " : "enter ") + std::to_string(c.code) + " at " + std::to_string(c.f);
    EXPECT_NEAR(shape.opacity, c.expected.opacity, 1e-12) << label;
    EXPECT_NEAR(shape.scaleX, c.expected.scaleX, 1e-12) << label;
    EXPECT_NEAR(shape.scaleY, c.expected.scaleY, 1e-12) << label;
    EXPECT_EQ(shape.shiftX, 0.0) << label;
  }
}

TEST(AppearanceEffectsTest, ShakeShiftsComeFromTheSeededGeneratorAndSettle) {
  // The identity is the seed, so the same identity gives the same shift each time and the test can
  // redo the draws with its own generator.
  for (std::uint32_t identity : {0u, 5u, 1234u}) {
    const AppearanceShape start = ComputeAppearance(GetEnterEffect(26), 0.0, 10, 10, identity);
    CRandom reference;
    reference.Seed(identity);
    // The order of the two draws matters: the first one becomes the shift across, the second the
    // shift down.
    const std::int32_t r1 = reference.Next();
    const std::int32_t r2 = reference.Next();
    // The remainder of a non-negative draw lies in 0 to 72, so the shift lies in -36 to 36. A draw
    // of 100 gives 27 - 36 = -9.
    EXPECT_EQ(start.shiftX, r1 % 73 - 36.0);
    EXPECT_EQ(start.shiftY, r2 % 73 - 36.0);
    EXPECT_EQ(start.opacity, 0.0);
    const AppearanceShape half = ComputeAppearance(GetEnterEffect(24), 0.5, 10, 10, identity);
    EXPECT_LE(std::fabs(half.shiftX), 6.0);
    // At the end the shift must be exactly 0, or the node would come to rest beside its place.
    const AppearanceShape end = ComputeAppearance(GetEnterEffect(25), 1.0, 10, 10, identity);
    EXPECT_EQ(end.shiftX, 0.0);
    EXPECT_EQ(end.shiftY, 0.0);
  }
}

TEST(AppearanceEffectsTest, NamesMapToTheirOwnTablesAndScalesTurnAboutThePivot) {
  EXPECT_EQ(ParseAppearanceEffect("TapSoft"), 4);
  EXPECT_EQ(ParseAppearanceEffect("ShakeHard"), 26);
  // A name that is not in the table gives 0. "TapSoft" below is such a name for Exit, although
  // Enter knows it.
  EXPECT_EQ(ParseAppearanceEffect("shake"), 0);
  EXPECT_EQ(ParseExitEffect("Tap"), 5);
  EXPECT_EQ(ParseExitEffect("TapSoft"), 0);
  // The shape holds opacity 0.5, scales 2 and 3 and a shift of 1 across; the pivot is (50, 25).
  // The pivot itself moves by the shift alone, to (51, 25). The origin goes to 50 - 2 * 50 + 1 =
  // -49 and 25 - 3 * 25 = -50.
  const CTransform2D transform = MakeAppearanceTransform({0.5, 2.0, 3.0, 1.0, 0.0}, 50, 25);
  double x = 50;
  double y = 25;
  transform.TransformPoint(x, y);
  EXPECT_DOUBLE_EQ(x, 51.0);
  EXPECT_DOUBLE_EQ(y, 25.0);
  x = 0;
  y = 0;
  transform.TransformPoint(x, y);
  EXPECT_DOUBLE_EQ(x, -49.0);
  EXPECT_DOUBLE_EQ(y, -50.0);
  EXPECT_EQ(transform.opacity, 0.5);
}

// Runs the actions on a started node "n" of 100 by 50 with a child "c". Tests read the hooks the
// node ran and the events the host received.
class AppearanceActionsTest : public scenetest::BoxTest {
 protected:
  AppearanceActionsTest() {
    host_.root = &root_;
    root_.SetOwner(&host_);
    root_.Reset();
    root_.Start();
    node_ = AddStarted(root_, "n", 0, 0, 0, 100, 50);
    child_ = AddStarted(*node_, "c", 0, 0, 0, 10, 10);
    // Building the tree leaves entries in both logs; without clearing them the exact comparisons
    // in the tests would fail.
    node_->hooks.clear();
    host_.events.clear();
  }

  // Gives an Enter the hidden node it needs. The hook log is emptied afterwards so that it holds
  // only what the action causes.
  void Hide() {
    node_->SetStarted(false, false);
    node_->hooks.clear();
  }

  // Declared before the root, which keeps a pointer to it: members are destroyed in reverse order,
  // so the host outlives the tree.
  scenetest::Host host_;
  Box root_{0, 0, 0, 800, 600};
  Box* node_ = nullptr;
  Box* child_ = nullptr;
};

TEST_F(AppearanceActionsTest, EnterOnAShownNodeDoesNothing) {
  CExitAction exit(500, 2, false, nullptr);
  CEnterAction enter(500, 2, false, nullptr);
  // An Enter applies only to a node that is hidden or on its way out. Here it must leave no
  // action, no hook and no event behind.
  node_->AddAction(&enter);
  EXPECT_FALSE(node_->IsActing(kChannelEffect));
  EXPECT_TRUE(node_->hooks.empty());
  EXPECT_TRUE(host_.events.empty());
  // A hidden node's Exit does not apply either.
  Hide();
  node_->AddAction(&exit);
  EXPECT_FALSE(node_->IsActing(kChannelEffect));
}

TEST_F(AppearanceActionsTest, InstantEnterShowsAndEndsWithinTheCall) {
  Hide();
  // Effect 1 has no course to play, so the 500 ms are not waited for: the node is shown and the
  // finish is reported before AddAction returns.
  CEnterAction enter(500, 1, false, nullptr);
  node_->AddAction(&enter);
  EXPECT_TRUE(node_->IsStarted());
  EXPECT_FALSE(node_->IsEffectTransformOn());
  EXPECT_EQ(node_->hooks, (std::vector<std::string>{"start", "enter", "entered"}));
  EXPECT_EQ(host_.events, std::vector<std::string>{"finished n 6"});
}

TEST_F(AppearanceActionsTest, ExitFadesThenHidesAndClearsTheEffect) {
  CExitAction exit(500, 2, true, nullptr);
  node_->AddAction(&exit);
  // The node counts as exited while it is leaving, although it is still started. Once it is hidden
  // the flag is cleared again.
  EXPECT_TRUE(node_->IsExited());
  node_->Update(250);
  EXPECT_TRUE(node_->IsEffectTransformOn());
  EXPECT_DOUBLE_EQ(node_->GetEffectTransform().opacity, 0.5);
  EXPECT_EQ(node_->GetRestActionTime(kChannelEffect), 250u);
  node_->Update(250);
  EXPECT_FALSE(node_->IsStarted());
  EXPECT_FALSE(node_->IsEffectTransformOn());
  EXPECT_FALSE(node_->IsExited());
  EXPECT_FALSE(child_->IsStarted());  // "All"
  EXPECT_EQ(host_.events, std::vector<std::string>{"finished n 6"});
}

TEST_F(AppearanceActionsTest, EnterReplacesARunningExitAndExpandsFromHalfSize) {
  CExitAction exit(500, 2, false, nullptr);
  node_->AddAction(&exit);
  node_->Update(100);
  // The node is still started at this point, yet the Enter applies because the running Exit marks
  // it as leaving.
  CEnterAction enter(400, 12, false, nullptr);
  node_->AddAction(&enter);
  EXPECT_TRUE(node_->IsStarted());
  EXPECT_FALSE(node_->IsExited());
  // Effect 12 starts at half size. To keep the centre in place the transform shifts by 50 - 0.5 *
  // 50 = 25.
  EXPECT_DOUBLE_EQ(node_->GetEffectTransform().m00, 0.5);
  EXPECT_DOUBLE_EQ(node_->GetEffectTransform().m20, 25.0);  // about the centre (50, 25)
  node_->Update(200);
  // The growth follows a sine, not a straight line: after 200 of 400 ms the scale is about 0.854
  // instead of 0.75.
  EXPECT_NEAR(node_->GetEffectTransform().m00, 0.5 + 0.5 * std::sin(kPi / 4), 1e-12);
  node_->Update(200);
  EXPECT_TRUE(node_->IsStarted());
  EXPECT_FALSE(node_->IsEffectTransformOn());
  // A later Enter finds the node shown and not leaving.
  node_->AddAction(&enter);
  EXPECT_FALSE(node_->IsActing(kChannelEffect));
}

TEST_F(AppearanceActionsTest, EnterAllShowsTheSubtreeAndDropEffectSkipsTheEndHandling) {
  Hide();
  child_->SetStarted(false, false);
  CEnterAction enter(100, 2, true, nullptr);
  node_->AddAction(&enter);
  EXPECT_TRUE(child_->IsStarted());
  // Dropping takes the running action off the node without its end handling, so whatever state the
  // action had set stays as it was.
  CDropEffectAction drop;
  node_->AddAction(&drop);
  EXPECT_FALSE(node_->IsActing(kChannelEffect));
  EXPECT_TRUE(node_->IsEffectTransformOn());  // the dropped Enter never cleared it

  CExitAction exit(100, 2, false, nullptr);
  node_->AddAction(&exit);
  node_->AddAction(&drop);
  node_->Update(200);
  EXPECT_TRUE(node_->IsStarted());  // the dropped Exit never hid it
}

TEST_F(AppearanceActionsTest, EachRunningCopyOfAShakeHasItsOwnIdentity) {
  // The counter is static and shared by all Enter actions, so the test sets a known start and puts
  // it back to 0 at the end.
  CEnterAction::SetNextCopyIdentity(40);
  CEnterAction shake(500, 26, false, nullptr);
  Hide();
  node_->AddAction(&shake);
  const AppearanceShape expected = ComputeAppearance(GetEnterEffect(26), 0.0, 100, 50, 40);
  EXPECT_DOUBLE_EQ(node_->GetEffectTransform().m20, expected.shiftX);
  EXPECT_DOUBLE_EQ(node_->GetEffectTransform().m21, expected.shiftY);
  node_->StopAllActions();
  // The second AddAction of the same object must take the next identity, 41. The member is pointed
  // at the new node so that Hide() works on that one.
  node_ = AddStarted(root_, "m", 0, 0, 0, 100, 50);
  Hide();
  node_->AddAction(&shake);
  const AppearanceShape next = ComputeAppearance(GetEnterEffect(26), 0.0, 100, 50, 41);
  EXPECT_DOUBLE_EQ(node_->GetEffectTransform().m20, next.shiftX);
  CEnterAction::SetNextCopyIdentity(0);
}

TEST_F(AppearanceActionsTest, CrossFadeHandsTheNameToTheSiblingAtItsEnd) {
  Box* sibling = AddStarted(root_, "s", 0, 0, 0, 100, 50);
  sibling->SetStarted(false, false);
  CNamedEnterAction fade("s", 100, nullptr);
  node_->AddAction(&fade);
  // The sibling is shown as soon as the fade runs and has an effect of its own, which moves on
  // only when the sibling itself is updated.
  node_->Update(50);
  EXPECT_DOUBLE_EQ(node_->GetEffectTransform().opacity, 0.5);
  EXPECT_TRUE(sibling->IsStarted());
  EXPECT_TRUE(sibling->IsEffectTransformOn());
  sibling->Update(50);
  EXPECT_DOUBLE_EQ(sibling->GetEffectTransform().opacity, 0.5);
  node_->Update(50);
  EXPECT_FALSE(node_->IsStarted());
  EXPECT_FALSE(node_->IsEffectTransformOn());
  // The sibling takes over the name "n", so paths that scripts use now reach it; the old node
  // steps aside as "n~1".
  EXPECT_EQ(root_.FindByPath("n"), sibling);
  EXPECT_EQ(root_.FindByPath("n~1"), node_);
  // On a hidden node the sibling appears at once; nothing runs.
  Box* next = AddStarted(root_, "next", 0, 0, 0, 10, 10);
  next->SetStarted(false, false);
  CNamedEnterAction again("next", 100, nullptr);
  node_->AddAction(&again);
  EXPECT_FALSE(node_->IsActing(kChannelEffect));
  EXPECT_TRUE(next->IsStarted());
  EXPECT_FALSE(next->IsEffectTransformOn());
  // The names move on in the same way: "next" takes "n~1" from the hidden node, which becomes
  // "n~1~1".
  EXPECT_EQ(root_.FindByPath("n~1"), next);
  EXPECT_NE(root_.FindByPath("n~1~1"), nullptr);
  ExpectInternalError([&] { root_.AddAction(&fade); }, 20220, 318);
}

}  // namespace
