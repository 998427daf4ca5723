// The LightWave reader over arbitrary bytes, then the mesh it made through the renderer: projected, drawn in the
// face and wire modes, and picked.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"
#include "04-render3d/lightwave/LightWaveReader.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "04-render3d/renderer/C3DRenderer.h"
#include "04-render3d/renderer/ProjectionMatrices.h"

namespace {

// Every texture slot the file names gets one small picture with alpha.
class CFuzzReader : public CLightWaveReader {
 public:
  CFuzzReader() {
    texture_.CreateFilled(4, 4, 0x80FF8040u);
    texture_.SetHasAlpha(true);
  }

 protected:
  void LoadTexture(CMesh3D& mesh, int slot, const CPath&) override { mesh.SetTexture(slot, &texture_); }

 private:
  CPixelBuffer texture_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::HeadlessMessageBoxSink* const boxes = [] {
    auto* sink = new platform::HeadlessMessageBoxSink;
    sink->SetEcho(false);
    platform::SetMessageBoxSink(sink);
    return sink;
  }();
  boxes->Clear();

  static CFuzzReader reader;
  C3DRenderer renderer;
  auto mesh = std::make_unique<CMesh3D>();
  try {
    reader.Read(std::span<const std::uint8_t>(data, size), CPath("Z:\\fuzz\\model.lwo"), *mesh);
  } catch (const CException&) {
    return 0;  // a spherical projection about no axis ends the program
  }
  mesh->visible = true;
  mesh->backFaceCulling = false;
  mesh->hitMode = 3;
  CMesh3D* m = static_cast<CMesh3D*>(renderer.AddFrame(std::move(mesh)));
  renderer.SetViewport(0, 0, 64, 48);
  renderer.SetPerspective(0.1, 100.0, 0.8, 64.0 / 48.0);
  renderer.viewMatrix = BuildLookAtMatrix(CVector3(0, 0, -5), CVector3(0, 0, 0), CVector3(0, 1, 0));
  CPixelBuffer target;
  target.CreateFilled(64, 48, 0xFF000000u);
  for (std::int32_t mode : {5, 6, 7, 3, 4, 2}) {
    m->drawMode = mode;
    m->smoothSampling = mode == 6;
    renderer.UpdateMatrices();
    renderer.Clear();
    renderer.Prepare();
    renderer.Draw(target, nullptr, 1);
    CMesh3D* picked = nullptr;
    std::int32_t polygon = 0;
    renderer.Pick(32.5, 24.5, true, picked, polygon);
  }
  return 0;
}
