#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "01-platform/Clock.h"
#include "02-base/math/CRandom.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CEffectNode.h"
#include "09-scene/node/PicturePack.h"
#include "09-scene/node/TestBitmaps.h"

namespace effecttest {

using testbitmaps::Bytes;

// A top-left 32-bit TGA whose pixels come from pixel(x, y) as 0xAARRGGBB.
template <class Pixel>
Bytes Targa32(int width, int height, Pixel pixel) {
  Bytes out{0, 0, 2, 0, 0, 0, 0, 0};
  testbitmaps::Put16(out, 0);
  testbitmaps::Put16(out, 0);
  testbitmaps::Put16(out, static_cast<std::uint32_t>(width));
  testbitmaps::Put16(out, static_cast<std::uint32_t>(height));
  out.push_back(32);
  out.push_back(0x28);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      testbitmaps::Put32(out, pixel(x, y));
    }
  }
  return out;
}

// CRC-32 (the zip polynomial) of a buffer's pixels.
inline std::uint32_t Crc(const CPixelBuffer& image) {
  std::uint32_t crc = 0xFFFFFFFFu;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.GetPixels());
  for (std::size_t i = 0; i < image.GetPixelCount() * 4; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

// A target with a diagonal colour ramp, opaque.
inline std::unique_ptr<CPixelBuffer> Background(int width, int height) {
  auto target = std::make_unique<CPixelBuffer>();
  target->Create(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      target->Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>((x * 3) & 0xFF) << 16 |
                          static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 | static_cast<std::uint32_t>((x + y) & 0xFF);
    }
  }
  return target;
}

// Pictures in the pack "fx" under the base folder; the generator seeded, the clock fixed.
class EffectTest : public scenetest::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    previousClock_ = platform::SetClockSource(&clock_);
    RuntimeSrand(1);
    using testbitmaps::Bitmap;
    using testbitmaps::Bitmap24;
    pictures_ = std::make_unique<scenetest::PicturePack>(
        "fx", std::vector<TestPackEntry>{
                  {"strip.bmp", Bitmap24(128, 16, [](int x, int y) { return 0x202020u * (x / 16 + 1) + y; })},
                  {"dot.bmp", Bitmap24(16, 16, [](int x, int y) { return (x * 16u) << 16 | (y * 16u) << 8 | 0x40; })},
                  {"snow.bmp", Bitmap24(130, 64, [](int x, int y) { return (x * 2u) << 16 | (y * 4u); })},
                  {"noise.bmp", Bitmap24(1024, 64, [](int x, int y) { return 0x080808u * (x / 64 + 1) + (y & 7); })},
                  {"map.bmp", Bitmap24(256, 1, [](int x, int) { return (255u - x) | (x / 2u) << 8 | x << 16; })},
                  {"map2.bmp", Bitmap(256, 2, 0x808080)},
                  {"mapalpha.tga", Targa32(256, 1, [](int x, int) { return 0x80000000u | x; })},
                  {"tex.bmp", Bitmap24(256, 256, [](int x, int y) { return (x ^ y) * 0x010203u; })},
                  {"water.bmp", Bitmap24(64, 48, [](int x, int y) { return x * 4u << 16 | y * 5u << 8 | (x + y); })},
                  {"tiny.bmp", Bitmap(4, 4, 0x112233)}});
    folder_ = GetBaseDirectory();
  }
  void TearDown() override {
    pictures_.reset();
    platform::SetClockSource(previousClock_);
    BoxTest::TearDown();
  }

  // An effect node over the area, its picture paths relative to the base folder, at the script version.
  std::unique_ptr<CEffectNode> Node(const CScriptCommand& effect, std::int32_t w = 160, std::int32_t h = 120,
                                    std::int32_t level = 700) {
    auto node = std::make_unique<CEffectNode>(0, 0, 0, w, h, effect, folder_);
    node->SetLanguageLevel(level);
    return node;
  }
  // An effect command with one picture.
  static CScriptCommand WithImage(const std::string& kind, const std::string& image) {
    CScriptCommand effect(kind);
    effect.AddString("image", image);
    return effect;
  }
  static CPath Picture(const std::string& name) { return CPath("fx\\" + name); }

  std::unique_ptr<scenetest::PicturePack> pictures_;
  // The base folder, which the pack lies in; the nodes' script folder.
  std::string folder_;
  platform::ManualClock clock_{5000};
  platform::IClockSource* previousClock_ = nullptr;
};

// The module's draw over the whole target with an identity transform.
inline void DrawModule(CEffectModule& module, CPixelBuffer& target, std::int32_t flags = 1) {
  CTransform2D identity;
  module.PrepareDraw();
  const CRect clip = target.GetBounds();
  module.Draw(identity, target, &clip, flags);
}

}  // namespace effecttest
