// One frame of an 800x600 picture cross-fading (Transit) into another of the same size, drawn as the partial redraw
// draws it: once per dirty area over it, in one piece or in 19 bands. The picture shows mirrored or as it is; the
// cross-fade drawer takes no flips, so the mirrored picture is drawn from a copy that the effect keeps until the
// picture changes. Beside them, in the same run, the road that copied the picture at every draw. The mirrored frames
// should cost at most 1.5 times the unmirrored ones.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "05-script/CDecorRef.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CImageNode.h"
#include "10-action/transition/CTransitAction.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Long enough never to end while the benchmark steps it a millisecond a frame, from its middle.
constexpr std::uint32_t kFadeTime = 100000000;

std::unique_ptr<CPixelBuffer> OpaquePicture(std::uint32_t seed) {
  auto picture = std::make_unique<CPixelBuffer>();
  picture->Create(kWidth, kHeight);
  std::mt19937 random(seed);
  for (std::size_t i = 0; i < picture->GetPixelCount(); ++i) {
    picture->GetPixels()[i] = 0xFF000000u | (static_cast<std::uint32_t>(random()) & 0x00FFFFFFu);
  }
  picture->SetHasAlpha(false);
  return picture;
}

// The screen's areas: the whole screen, or 19 bands of it.
std::vector<CRect> Pieces(int count) {
  std::vector<CRect> pieces;
  for (int i = 0; i < count; ++i) {
    pieces.push_back(CRect{0, kHeight * i / count, kWidth, kHeight * (i + 1) / count});
  }
  return pieces;
}

// The fading picture and the picture it turns into, under a root; the fade stands at its middle.
class Scene {
 public:
  explicit Scene(bool mirrored) {
    root_.Reset();
    root_.Start();
    CImageNode* other = Add("other", OpaquePicture(2));
    other->SetStarted(false, false);
    fading_ = Add("fading", OpaquePicture(1));
    fading_->SetFlipH(mirrored);
    CScriptValue picture;
    picture.SetDecor(CDecorRef(other));
    CTransitAction transit(kFadeTime, picture, 0, 0, 0.0, 1.0, nullptr);
    fading_->AddAction(&transit);
    fading_->UpdateActions(kFadeTime / 2);
    back_.Create(kWidth, kHeight);
  }

  // The fade steps on (the node is marked changed), then the node is drawn in each piece. copyEachDraw: the effect
  // is told before each piece that the picture changed, as if it kept nothing.
  void Frame(const std::vector<CRect>& pieces, bool copyEachDraw) {
    fading_->UpdateActions(1);
    const CTransform2D identity;
    fading_->Prepare(identity);
    for (const CRect& piece : pieces) {
      if (copyEachDraw) {
        fading_->GetEffectAction()->Invalidate();
      }
      fading_->DrawSelf(back_, identity, piece, 1);
    }
    root_.ClearDirty();
    benchmark::DoNotOptimize(back_.GetPixels());
  }

 private:
  CImageNode* Add(const std::string& name, std::unique_ptr<CPixelBuffer> picture) {
    auto node = std::make_unique<CImageNode>(0, 0, 0, 1, std::uint8_t{0});
    node->SetImage(std::move(picture));
    CImageNode* added = node.get();
    root_.AddChildByPath(name, std::move(node));
    added->Reset();
    added->Start();
    return added;
  }

  CColorNode root_{0, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 1};
  CImageNode* fading_ = nullptr;
  CPixelBuffer back_;
};

void RunFrames(benchmark::State& state, bool mirrored, bool copyEachDraw) {
  Scene scene(mirrored);
  const std::vector<CRect> pieces = Pieces(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.Frame(pieces, copyEachDraw);
  }
}

void BM_Unmirrored(benchmark::State& state) { RunFrames(state, false, false); }
void BM_Mirrored(benchmark::State& state) { RunFrames(state, true, false); }
void BM_MirroredCopiedEachDraw(benchmark::State& state) { RunFrames(state, true, true); }
BENCHMARK(BM_Unmirrored)->Arg(1)->Arg(19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mirrored)->Arg(1)->Arg(19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirroredCopiedEachDraw)->Arg(1)->Arg(19)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv,
                                 {{"BM_Mirrored/1", "BM_Unmirrored/1"},
                                  {"BM_Mirrored/19", "BM_Unmirrored/19"},
                                  {"BM_MirroredCopiedEachDraw/1", "BM_Unmirrored/1"},
                                  {"BM_MirroredCopiedEachDraw/19", "BM_Unmirrored/19"}});
}
