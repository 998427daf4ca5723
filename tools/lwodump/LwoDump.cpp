// lwodump: what the game's LightWave reader makes of a loose model file (not through packs).
//
//   lwodump <file>
//
// Prints the form, the counts, every surface, the texture slots the model fills (by file name), the UV maps, every
// point with its normal and every polygon with its surface, normal and texture coordinates. A file the reader
// cannot take whole (not LightWave, cut short, a chunk overrunning its FORM, polygons naming missing points) ends
// the run with status 1 and the reader's first complaint; a wrong command line with status 2.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "01-platform/FileSystem.h"
#include "02-base/errors/CException.h"
#include "02-base/path/PathText.h"
#include "04-render3d/lightwave/LightWaveReader.h"
#include "04-render3d/mesh/CMesh3D.h"

namespace {

// Keeps the texture names instead of loading the pictures.
class CNamingReader : public CLightWaveReader {
 public:
  std::vector<std::pair<int, std::string>> textures;

 protected:
  void LoadTexture(CMesh3D& mesh, int slot, const CPath& path) override {
    textures.emplace_back(slot, GetFileName(path.GetText()));
    mesh.SetTexture(slot, nullptr);
  }
};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string Vector(const CVector3& v) { return Number(v.x) + " " + Number(v.y) + " " + Number(v.z); }

int Fail(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "lwodump: %s: %s\n", file.c_str(), message.c_str());
  return 1;
}

void Print(const CMesh3D& mesh, const CNamingReader& reader, const std::string& form) {
  int triangles = 0;
  for (const C3DPolygon& polygon : mesh.GetPolygons()) {
    triangles += polygon.vertexCount == 3 ? 1 : 0;
  }
  std::printf("form %s\n", form.c_str());
  std::printf("points %d\n", mesh.GetVertexCount());
  std::printf("polygons %d triangles %d quads %d\n", mesh.GetPolygonCount(), triangles,
              mesh.GetPolygonCount() - triangles);
  std::printf("surfaces %zu\n", mesh.GetSurfaces().size());
  for (const auto& [name, index] : mesh.GetSurfaceNames()) {
    std::printf("surface-name \"%s\" %d\n", name.c_str(), index);
  }
  for (std::size_t i = 0; i < mesh.GetSurfaces().size(); ++i) {
    const C3DSurface& s = mesh.GetSurfaces()[i];
    std::printf(
        "surface %zu colour %08X diffuse %s luminosity %s specular %s transparency %s textured %d texture %d "
        "projection %d axis %d centre %s size %s uvmap \"%s\"\n",
        i, s.colour, Number(s.diffuse).c_str(), Number(s.luminosity).c_str(), Number(s.specular).c_str(),
        Number(s.transparency).c_str(), s.textured ? 1 : 0, s.textureIndex, s.projection, s.axis,
        Vector(s.textureCentre).c_str(), Vector(s.textureSize).c_str(), s.uvMapName.c_str());
  }
  for (const auto& [slot, name] : reader.textures) {
    std::printf("texture %d %s\n", slot, name.c_str());
  }
  for (const auto& [name, map] : mesh.GetUvMaps()) {
    std::printf("uvmap \"%s\" %zu\n", name.c_str(), map->size());
  }
  for (int i = 0; i < mesh.GetVertexCount(); ++i) {
    const C3DVertex& v = mesh.GetVertices()[static_cast<std::size_t>(i)];
    std::printf("point %d %s normal %s\n", i, Vector(v.position).c_str(), Vector(v.normal).c_str());
  }
  for (int i = 0; i < mesh.GetPolygonCount(); ++i) {
    const C3DPolygon& p = mesh.GetPolygons()[static_cast<std::size_t>(i)];
    std::string points;
    std::string uv;
    for (int k = 0; k < p.vertexCount; ++k) {
      points += " " + std::to_string(p.vertices[static_cast<std::size_t>(k)]);
      uv += " " + Number(p.u[static_cast<std::size_t>(k)]) + "," + Number(p.v[static_cast<std::size_t>(k)]);
    }
    std::printf("polygon %d surface %d points%s normal %s uv%s\n", i, p.surface, points.c_str(),
                Vector(p.normal).c_str(), uv.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lwodump <file>\n");
    return 2;
  }
  const std::string file = argv[1];
  bool notRegular = false;
  const std::optional<std::string> read = platform::ReadRegularHostFile(file, &notRegular);
  if (!read) {
    return Fail(file, notRegular ? "not a regular file" : "cannot read the file");
  }
  const std::vector<std::uint8_t> bytes(read->begin(), read->end());
  const std::string absolute = std::filesystem::absolute(file).lexically_normal().string();
  const CPath modelPath(platform::ToEnginePath(absolute).value_or(absolute));
  CMesh3D mesh;
  CNamingReader reader;
  int result = 0;
  try {
    result = reader.Read(bytes, modelPath, mesh);
  } catch (const CException&) {
    return Fail(file, "the texture mapping failed: a spherical projection about no axis");
  }
  if (result != 0 || !reader.GetProblem().empty()) {
    return Fail(file, "damaged: " + reader.GetProblem());
  }
  const std::string form(reinterpret_cast<const char*>(bytes.data()) + 8, 4);
  Print(mesh, reader, form);
  return 0;
}
