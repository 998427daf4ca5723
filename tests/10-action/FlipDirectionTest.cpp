// FlipDirection: an image node mirrors its picture by a node's movement direction, every frame.
#include <gtest/gtest.h>

#include "09-scene/tasks/CFlipDirectionAction.h"
#include "10-action/ImageNodeActionTest.h"

namespace {

class FlipDirectionTest : public actiontest::ImageNodeActionTest {
 protected:
  // The base constructor has already set host_.root to root_, and this link lets the target "."
  // resolve from root_'s children to root_ itself. The missing-target test relies on it in its
  // second half.
  FlipDirectionTest() { root_.SetNearestHost(&host_); }
};

// Both actions are added once and re-read the direction in each Update. The empty name makes hero
// follow its own direction, while shadow names "hero", so shadow turns although its own direction
// is never set.
TEST_F(FlipDirectionTest, FlipsFollowTheDirection) {
  CImageNode* hero = AddPicture("hero", actiontest::Picture(4, 4, 0xFF102030u));
  CImageNode* shadow = AddPicture("shadow", actiontest::Picture(4, 4, 0xFF102030u));
  CFlipDirectionAction horizontal("", true, false);
  hero->AddAction(&horizontal);
  CFlipDirectionAction both("hero", true, true);
  shadow->AddAction(&both);
  // Horizontal: flipped outside -90 ... 90; vertical: flipped while moving up (0 ... -180 kept).
  struct Row {
    double direction;
    bool flipH;
    bool flipV;
  };
  // The bounds are inclusive on the unflipped side: 90 keeps flipH false and 90.5 sets it. 135
  // lies outside -90 ... 90 and points up, so both flips are set; 180 sets only the horizontal
  // one.
  const Row rows[] = {{0, false, false},    {90, false, true}, {-90, false, false}, {180, true, false},
                      {-180, true, false},  {135, true, true}, {-45, false, false}, {90.5, true, true},
                      {-90.5, true, false}, {0.5, false, true}};
  for (const Row& row : rows) {
    hero->SetMoveDirection(row.direction);
    hero->Update(16);
    shadow->Update(16);
    EXPECT_EQ(hero->GetFlipH(), row.flipH) << row.direction;
    EXPECT_FALSE(hero->GetFlipV()) << row.direction;
    EXPECT_EQ(shadow->GetFlipH(), row.flipH) << row.direction;
    EXPECT_EQ(shadow->GetFlipV(), row.flipV) << row.direction;
  }
}

TEST_F(FlipDirectionTest, AMissingTargetIsAnInternalErrorEachTime) {
  CImageNode* hero = AddPicture("hero", actiontest::Picture(4, 4, 0xFF102030u));
  CFlipDirectionAction lost("nobody", true, false);
  // The target is looked up when the node takes the action, so the constructor above accepts an
  // unknown name and AddAction raises the error.
  ExpectInternalError([&] { hero->AddAction(&lost); }, CFlipDirectionAction::kFileId,
                      CFlipDirectionAction::kTargetLine);
  // "." is the nearest host's node itself.
  CFlipDirectionAction root(".", true, false);
  // The direction is set before AddAction because no Update follows: the action already applies
  // its flip while it is being added.
  root_.SetMoveDirection(180);
  hero->AddAction(&root);
  EXPECT_TRUE(hero->GetFlipH());
}

}  // namespace
