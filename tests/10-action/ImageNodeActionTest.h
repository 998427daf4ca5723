#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CImageNode.h"

namespace actiontest {

// A picture of one colour; alpha sets its alpha flag.
inline std::unique_ptr<CPixelBuffer> Picture(int width, int height, std::uint32_t colour, bool alpha = false) {
  auto picture = std::make_unique<CPixelBuffer>();
  picture->CreateFilled(width, height, colour);
  picture->SetHasAlpha(alpha);
  return picture;
}

// The colours of two frames are equal: their alpha bytes carry nothing (a picture without alpha may bring any).
inline bool SamePixels(const CPixelBuffer& a, const CPixelBuffer& b) {
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      if (((a.Row(y)[x] ^ b.Row(y)[x]) & 0x00FFFFFFu) != 0) {
        return false;
      }
    }
  }
  return true;
}

// Image nodes with pictures under a root node that reports to a recording host, which is also its stage.
class ImageNodeActionTest : public scenetest::BoxTest {
 protected:
  ImageNodeActionTest() {
    host_.root = &root_;
    root_.SetOwner(&host_);
    root_.SetStage(&host_);
    root_.Reset();
    root_.Start();
  }

  CImageNode* AddPicture(const std::string& name, std::unique_ptr<CPixelBuffer> picture) {
    // The picture first: an image node without one would look for its file.
    auto node = std::make_unique<CImageNode>(0, 0, 0, 1, std::uint8_t{0});
    node->SetImage(std::move(picture));
    CImageNode* added = node.get();
    root_.AddChildByPath(name, std::move(node));
    added->Reset();
    added->Start();
    return added;
  }

  scenetest::Host host_;
  scenetest::Box root_{0, 0, 0, 800, 600};
};

}  // namespace actiontest
