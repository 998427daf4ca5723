// One 800x600 frame of a textured sphere of 5,000 triangles: preparation (culling, projection, lighting, sorting)
// and drawing, per draw mode. The frame budget is 10 ms for preparing and drawing together.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "03-image/core/PixelBuffer.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "04-render3d/renderer/C3DRenderer.h"
#include "04-render3d/renderer/ProjectionMatrices.h"

namespace {

// Builds a textured unit sphere once and times the renderer on it, first for preparation alone and
// then for clearing the target, preparing and drawing. Both benchmarks work on the same static
// scene, so settings made on the sphere carry over from one run to the next. The draw mode is
// therefore set again for every frame, and smooth sampling is switched back off after each drawing
// run.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kRings = 50;
constexpr int kSegments = 50;  // 50 x 50 quads split in two: 5,000 triangles

struct Scene {
  CPixelBuffer texture;
  CPixelBuffer target;
  C3DRenderer renderer;
  // Points at the mesh that the renderer owns, so it must not be deleted here.
  CMesh3D* sphere = nullptr;

  Scene() {
    texture.Create(256, 256);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        // Red follows x, green follows y and blue is their XOR, all opaque: the texel at x = 255,
        // y = 1 is 0xFFFF01FE.
        texture.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8 |
                            static_cast<std::uint32_t>((x ^ y) & 0xFF);
      }
    }
    target.Create(kWidth, kHeight);
    auto mesh = std::make_unique<CMesh3D>();
    for (int r = 0; r <= kRings; ++r) {
      // Rings run from the bottom pole to the top: r = 0 gives y = -1, r = 25 the equator and r =
      // 50 gives y = 1. The vertices of a pole ring practically coincide, so one triangle of each
      // quad touching a pole has almost no area.
      const double pitch = std::numbers::pi * r / kRings - std::numbers::pi / 2;
      // The inclusive bound repeats the first column at a full turn, so a quad in the last segment
      // can use s + 1 without wrapping. That makes 51 x 51 = 2,601 vertices.
      for (int s = 0; s <= kSegments; ++s) {
        const double heading = 2 * std::numbers::pi * s / kSegments;
        mesh->AddVertex(std::cos(pitch) * std::cos(heading), std::sin(pitch), std::cos(pitch) * std::sin(heading));
      }
    }
    const int surface = mesh->AddSurface("Skin");
    C3DSurface& skin = *mesh->FindSurface(surface);
    skin.colour = 0xFFE0C0A0u;
    skin.diffuse = 0.9;
    skin.textured = true;
    mesh->SetTexture(0, &texture);
    // Matches the order in which the vertices were added: a ring holds 51, so at(1, 0) is 51 and
    // at(50, 50) is 2,600, the last one.
    const auto at = [](int r, int s) { return r * (kSegments + 1) + s; };
    for (int r = 0; r < kRings; ++r) {
      for (int s = 0; s < kSegments; ++s) {
        const int a = at(r, s);
        const int b = at(r + 1, s);
        const int c = at(r + 1, s + 1);
        const int d = at(r, s + 1);
        const double u0 = static_cast<double>(s) / kSegments;
        const double u1 = static_cast<double>(s + 1) / kSegments;
        const double v0 = 1.0 - static_cast<double>(r) / kRings;
        const double v1 = 1.0 - static_cast<double>(r + 1) / kRings;
        C3DPolygon* first = mesh->AddTriangle(a, b, c);
        // Coordinates follow the corner order passed to AddTriangle; the fourth slot has no corner
        // in a triangle and stays 0.
        first->u = {u0, u0, u1, 0};
        first->v = {v0, v1, v1, 0};
        C3DPolygon* second = mesh->AddTriangle(a, c, d);
        second->u = {u0, u1, u1, 0};
        second->v = {v0, v1, v0, 0};
      }
    }
    mesh->NormalizeVertexNormals();
    mesh->visible = true;
    mesh->rotation = CVector3(0.3, 0.2, 0.0);
    // Ownership passes to the renderer and mesh is null afterwards, so everything set through mesh
    // has to come before this line.
    sphere = static_cast<CMesh3D*>(renderer.AddFrame(std::move(mesh)));
    renderer.SetViewport(0, 0, kWidth, kHeight);
    // The cast keeps the aspect ratio at 1.333; integer division would give 1.
    renderer.SetPerspective(0.1, 100.0, 0.8, static_cast<double>(kWidth) / kHeight);
    renderer.viewMatrix = BuildLookAtMatrix(CVector3(0, 0, -3), CVector3(0, 0, 0), CVector3(0, 1, 0));
    renderer.Reserve(4096, 8192);
  }

  void Prepare(std::int32_t mode) {
    sphere->drawMode = mode;
    renderer.UpdateMatrices();
    renderer.Clear();
    renderer.Prepare();
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_Prepare(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    scene.Prepare(kDrawModeFlat);
    benchmark::DoNotOptimize(scene.renderer.GetDrawList().data());
  }
  // Holds the length of the draw list left by the last iteration, not a sum over all of them.
  state.counters["faces"] = static_cast<double>(scene.renderer.GetDrawList().size());
}
BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond);

void BM_PrepareAndDraw(benchmark::State& state) {
  Scene& scene = TheScene();
  const auto mode = static_cast<std::int32_t>(state.range(0));
  scene.sphere->smoothSampling = state.range(1) != 0;
  for (auto _ : state) {
    // The fill is inside the timed loop, so its cost is part of the result. It keeps blended modes
    // from building up on the previous frame.
    FillRectUnclipped(nullptr, 0xFF203040u, scene.target);
    scene.Prepare(mode);
    scene.renderer.Draw(scene.target, nullptr, 1);
    benchmark::ClobberMemory();
  }
  scene.sphere->smoothSampling = false;
}
// Each pair is draw mode, then smooth sampling, matching range(0) and range(1). Only the plane and
// flat modes are timed with both kinds of sampling.
BENCHMARK(BM_PrepareAndDraw)
    ->ArgNames({"mode", "smooth"})
    ->Args({kDrawModePlane, 0})
    ->Args({kDrawModePlane, 1})
    ->Args({kDrawModeFlat, 0})
    ->Args({kDrawModeFlat, 1})
    ->Args({kDrawModeGlow, 0})
    ->Args({kDrawModeSharpWire, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The stock entry point is enough here, as there is no baseline to form ratios with.
BENCHMARK_MAIN();
