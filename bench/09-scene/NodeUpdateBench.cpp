// One frame of the scene graph's per-node work: Update (time, running actions) and Prepare (matrices) over 10,000
// plain nodes under one root, without actions and with one running move each. Target: under 1 ms per frame for the
// plain nodes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "09-scene/node/CNode.h"
#include "09-scene/tasks/CTimedAction.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kNodes = 10000;

// A move without end: one pixel per 16 ms along x, back and forth.
class Drift final : public CTimedAction {
 public:
  int GetCategory() const override { return kActionCategoryMotion; }
  int GetTypeCode() const override { return kActionMove; }
  int GetChannel() const override { return kChannelMove; }
  bool Begin(CNodeBase& node) override {
    startX_ = node.GetPosX();
    return true;
  }
  void Step(CNodeBase& node, std::uint32_t ms) override {
    elapsed_ = (elapsed_ + ms) % 1600;
    node.SetPosition(startX_ + elapsed_ / 16.0, node.GetPosY());
  }
  bool IsRunning() const override { return true; }
  bool IsInProgress() const override { return true; }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<Drift>(); }
  std::uint32_t GetRestTime() const override { return kEndlessRestTime; }

 private:
  double startX_ = 0.0;
  std::uint32_t elapsed_ = 0;
};

std::unique_ptr<CNode> MakeTree(bool moving) {
  auto root = std::make_unique<CNode>(0, 0, 0);
  root->Reset();
  root->Start();
  Drift move;
  for (int i = 0; i < kNodes; ++i) {
    auto node = std::make_unique<CNode>(i % 800, i % 600, i % 7);
    CNode* added = node.get();
    root->AddChildByPath("node" + std::to_string(i), std::move(node));
    added->Reset();
    added->Start();
    if (moving) {
      added->AddAction(&move);
    }
  }
  return root;
}

void RunFrames(benchmark::State& state, bool moving) {
  std::unique_ptr<CNode> root = MakeTree(moving);
  const CTransform2D identity;
  for (auto _ : state) {
    root->Update(16);
    root->Prepare(identity);
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_UpdatePreparePlain(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_UpdatePreparePlain)->Unit(benchmark::kMicrosecond);

void BM_UpdatePrepareMoving(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_UpdatePrepareMoving)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, {{"BM_UpdatePrepareMoving", "BM_UpdatePreparePlain"}});
}
