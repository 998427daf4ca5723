#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "03-image/core/PixelBuffer.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/StageTreeTest.h"
#include "12-nodes3d/C3DNode.h"
#include "12-nodes3d/C3DStage.h"

namespace render3d_test {

// A started 3D stage of 200 x 100 in a stage's node tree of that size; 3D nodes are added below it and started.
class Stage3DTest : public scenetest::StageTreeTest<200, 100> {
 protected:
  void SetUp() override {
    StageTreeTest::SetUp();
    stage_ = scenetest::AddStarted<C3DStage>(root_, "stage", 0, 0, 0, kWidth, kHeight, kWidth / 2.0, kHeight / 2.0);
  }

  // Adds a started node under the path (relative to the stage).
  template <class Node>
  Node* Add(const std::string& path, std::unique_ptr<Node> node) {
    Node* added = node.get();
    stage_->AddChildByPath(path, std::move(node));
    added->Reset();
    added->Start();
    return added;
  }
  C3DNode* AddGroup(const std::string& path) { return Add(path, std::make_unique<C3DNode>()); }

  // One frame: update, prepare (the stage projects when it changed), then a draw of the whole tree.
  CPixelBuffer Step(std::uint32_t ms = 0) {
    root_.Update(ms);
    root_.Prepare(CTransform2D());
    CPixelBuffer screen;
    screen.CreateFilled(kWidth, kHeight, 0xFF000000u);
    root_.Draw(screen, CTransform2D(), CRect{0, 0, kWidth, kHeight}, 1);
    return screen;
  }

  static CMesh3D& MeshOf(C3DNodeSide& node) { return *node.GetMesh(); }

  C3DStage* stage_ = nullptr;
};

}  // namespace render3d_test
