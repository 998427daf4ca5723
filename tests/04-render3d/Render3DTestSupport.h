#pragma once

// Shared pieces of the 3D tests: a reader that notes texture names instead of loading them, meshes built by hand,
// a camera, and picture checksums.
#include <zlib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"
#include "04-render3d/lightwave/LightWaveReader.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "04-render3d/renderer/C3DRenderer.h"
#include "04-render3d/renderer/ProjectionMatrices.h"
#include "tests/04-render3d/LightWaveWriter.h"

namespace render3d_test {

// Keeps each texture request (slot, the path's text) and leaves the slot empty.
class NotingReader : public CLightWaveReader {
 public:
  std::vector<std::pair<int, std::string>> textures;

 protected:
  void LoadTexture(CMesh3D& mesh, int slot, const CPath& path) override {
    textures.emplace_back(slot, path.GetText());
    mesh.SetTexture(slot, nullptr);
  }
};

inline int ReadModel(const lwo::Bytes& bytes, CMesh3D& mesh, CLightWaveReader& reader,
                     const std::string& path = "Z:\\models\\m.lwo") {
  return reader.Read(bytes, CPath(path), mesh);
}

// The eight corners of the cube (-1..1)^3, corner i at x = bit 0, y = bit 1, z = bit 2, and its six faces
// clockwise seen from outside (front -z, back, left, right, bottom, top).
inline const std::vector<lwo::Point>& CubePoints() {
  static const std::vector<lwo::Point> points = [] {
    std::vector<lwo::Point> out;
    for (int i = 0; i < 8; ++i) {
      out.push_back({(i & 1) != 0 ? 1.0f : -1.0f, (i & 2) != 0 ? 1.0f : -1.0f, (i & 4) != 0 ? 1.0f : -1.0f});
    }
    return out;
  }();
  return points;
}
inline const std::vector<std::vector<std::uint32_t>>& CubeFaces() {
  static const std::vector<std::vector<std::uint32_t>> faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                                                                {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
  return faces;
}

// The bodies of the cube's PNTS and POLS chunks.
inline lwo::Bytes CubePointsBody() {
  using namespace lwo;
  Bytes points;
  for (const Point& p : CubePoints()) {
    points = points + Vec(p.x, p.y, p.z);
  }
  return points;
}
inline lwo::Bytes CubeFacesBody() {
  using namespace lwo;
  Bytes faces = Id("FACE");
  for (const std::vector<std::uint32_t>& f : CubeFaces()) {
    faces = faces + U2(4) + VX(f[0]) + VX(f[1]) + VX(f[2]) + VX(f[3]);
  }
  return faces;
}

// The cube as an LWO2 model with one red surface lit by the light alone (the demo's model and the scripted tests').
inline lwo::Bytes RedCubeModel() {
  using namespace lwo;
  const Bytes points = CubePointsBody();
  const Bytes faces = CubeFacesBody();
  return Form("LWO2", {Names("TAGS", {"Red"}), Chunk("PNTS", points), Chunk("POLS", faces),
                       Chunk("SURF", S0("Red") + S0("") + Sub("COLR", Vec(1.0f, 0.0f, 0.0f) + VX(0)) +
                                         Sub("DIFF", F4(1.0f) + VX(0)))});
}

// The cube with a spherically mapped checker texture from clip 1, as an LWO2 file.
inline lwo::Bytes TexturedCubeModel() {
  using namespace lwo;
  const Bytes points = CubePointsBody();
  const Bytes faces = CubeFacesBody();
  return Form(
      "LWO2",
      {Names("TAGS", {"Cube"}), Chunk("CLIP", U4(1) + Sub("STIL", S0("maps/check.bmp"))), Chunk("PNTS", points),
       Chunk("POLS", faces),
       Chunk("SURF",
             S0("Cube") + S0("") + Sub("COLR", Vec(0.9f, 0.8f, 0.6f) + VX(0)) + Sub("DIFF", F4(0.9f) + VX(0)) +
                 Sub("BLOK", Sub("IMAP", S0("\x80")) + Sub("PROJ", U2(2)) + Sub("AXIS", U2(1)) + Sub("IMAG", VX(1))))});
}

// A cube mesh with one surface of the given colour and diffuse level.
inline std::unique_ptr<CMesh3D> MakeCube(std::uint32_t colour = 0xFFFFFFFFu, double diffuse = 1.0) {
  auto mesh = std::make_unique<CMesh3D>();
  for (const lwo::Point& p : CubePoints()) {
    mesh->AddVertex(p.x, p.y, p.z);
  }
  const int surface = mesh->AddSurface("Cube");
  mesh->FindSurface(surface)->colour = colour;
  mesh->FindSurface(surface)->diffuse = diffuse;
  for (const std::vector<std::uint32_t>& f : CubeFaces()) {
    mesh->AddQuad(static_cast<std::int32_t>(f[0]), static_cast<std::int32_t>(f[1]), static_cast<std::int32_t>(f[2]),
                  static_cast<std::int32_t>(f[3]));
  }
  mesh->NormalizeVertexNormals();
  mesh->visible = true;
  return mesh;
}

// A square of side 2 in the plane z = 0, facing the camera (-z), with texture coordinates 0..1 across.
inline std::unique_ptr<CMesh3D> MakeSquare(double half = 1.0) {
  auto mesh = std::make_unique<CMesh3D>();
  mesh->AddVertex(-half, -half, 0);
  mesh->AddVertex(-half, half, 0);
  mesh->AddVertex(half, half, 0);
  mesh->AddVertex(half, -half, 0);
  C3DPolygon* quad = mesh->AddQuad(0, 1, 2, 3);
  quad->u = {0.0, 0.0, 1.0, 1.0};
  quad->v = {1.0, 0.0, 0.0, 1.0};
  mesh->AddSurface("Square");
  mesh->FindSurface(0)->diffuse = 1.0;
  mesh->NormalizeVertexNormals();
  mesh->visible = true;
  return mesh;
}

// A width x height screen; the eye at (0, 0, -distance) looks at the origin, y up.
inline void PlaceCamera(C3DRenderer& renderer, int width, int height, double distance = 5.0, double fieldOfView = 0.8) {
  renderer.SetViewport(0, 0, width, height);
  renderer.SetPerspective(0.1, 100.0, fieldOfView, static_cast<double>(width) / height);
  renderer.viewMatrix = BuildLookAtMatrix(CVector3(0, 0, -distance), CVector3(0, 0, 0), CVector3(0, 1, 0));
}

inline void Prepare(C3DRenderer& renderer) {
  renderer.UpdateMatrices();
  renderer.Clear();
  renderer.Prepare();
}

inline std::uint32_t Crc(const CPixelBuffer& buffer) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(buffer.GetPixels()), static_cast<uInt>(buffer.GetPixelCount() * 4)));
}

inline CPixelBuffer Filled(int width, int height, std::uint32_t colour) {
  CPixelBuffer buffer;
  buffer.CreateFilled(width, height, colour);
  return buffer;
}

// A checkerboard of two colours in cells of `cell` texels.
inline CPixelBuffer Checker(int size, int cell, std::uint32_t a, std::uint32_t b) {
  CPixelBuffer buffer;
  buffer.Create(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      buffer.Row(y)[x] = ((x / cell + y / cell) % 2 == 0) ? a : b;
    }
  }
  return buffer;
}

}  // namespace render3d_test
