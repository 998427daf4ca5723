#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"

class CLightWaveCursor;
class CMesh3D;
struct C3DSurface;

// Reads LightWave object files (the older "LWOB" form and "LWO2") into a mesh: points, triangles and quads (a
// two-point polygon becomes a triangle repeating its second point), surface names, surfaces with colour, lighting
// levels and one image texture, texture projections, UV maps and the images beside the model. Everything else in a
// file is passed over. A file with several layers leaves the geometry of its last one.
//
// Polygons naming points the file does not hold are dropped, and so are polygons of other point counts; surface
// tags still reach the polygons the file meant. One reader object serves one file at a time.
class CLightWaveReader {
 public:
  CLightWaveReader();
  virtual ~CLightWaveReader();
  CLightWaveReader(const CLightWaveReader&) = delete;
  CLightWaveReader& operator=(const CLightWaveReader&) = delete;

  // Reads a file held in memory into the mesh, then computes the texture coordinates: 0, also when the data does
  // not start with a FORM chunk (then nothing is read); 2 for a FORM of another type (nothing read or computed).
  // Texture names are looked up by their file-name part in the model's folder.
  int Read(std::span<const std::uint8_t> data, const CPath& modelPath, CMesh3D& mesh);

  // The first damage the last Read met (a chunk or value cut short, a bad polygon, a FORM missing or of another
  // type), with its offset; empty when the file was sound.
  const std::string& GetProblem() const { return problem_; }
  int GetDroppedPolygonCount() const { return droppedPolygons_; }

 protected:
  // Fills a texture slot with an image file beside the model. The game loads it through the mesh from the image
  // cache; tools may only note the name.
  virtual void LoadTexture(CMesh3D& mesh, int slot, const CPath& path);

 private:
  // The reader of each chunk tag of a form; chunks of other tags are passed over.
  struct ChunkReader {
    std::uint32_t tag;
    void (CLightWaveReader::*read)();
  };
  void ReadChunks(std::span<const ChunkReader> readers);
  void ReadPoints();
  void ReadLwobPolygons();
  void ReadLwo2Polygons();
  void ReadSurfaceNames();
  void ReadPolygonTags();
  void ReadVertexMap();
  void ReadClip();
  void ReadLwobSurface();
  void ReadLwo2Surface();
  void ReadSurfaceBlock(C3DSurface& surface);
  void ReadTextureMapping(C3DSurface& surface);
  // Adds a polygon of 2 to 4 points; false for other counts and for points the mesh does not hold.
  bool AddPolygon(const std::vector<std::int32_t>& points, std::int32_t surface);
  void NoteProblem(const std::string& text);
  CPath TexturePath(const std::string& name) const;
  void LoadTextureSlot(std::uint32_t slot, const std::string& name);

  CPath modelPath_;
  CMesh3D* mesh_ = nullptr;
  CLightWaveCursor* cursor_ = nullptr;
  // Mesh polygon index of each polygon of the last LWO2 polygon chunk, -1 where none was made.
  std::vector<std::int32_t> polygonOfFileIndex_;
  std::string problem_;
  int droppedPolygons_ = 0;
};

// Reads the model file, taken from its folder's pack only, into the mesh: 1 when it cannot be loaded (the mesh
// untouched), otherwise the result of CLightWaveReader::Read.
int LoadLightWaveObject(const CPath& path, CLightWaveReader& reader, CMesh3D& mesh);
