#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "02-base/math/CRect.h"
#include "04-render3d/mesh/C3DFrame.h"
#include "04-render3d/mesh/MeshRecords.h"

class CNodeBase;
class CPath;
class CPixelBuffer;

// (u, v) per vertex index.
using C3DUvMap = std::map<std::int32_t, std::pair<double, double>>;

// Draw modes of a mesh (the render modes of the scripts) and hit modes of picking.
enum : std::int32_t {
  kDrawModeDefault = 1,  // the renderer's default mode
  kDrawModePoint = 2,
  kDrawModeSharpWire = 3,
  kDrawModeFineWire = 4,
  kDrawModePlane = 5,
  kDrawModeFlat = 6,
  kDrawModeGlow = 7,
};
enum : std::int32_t { kHitModeNone = 1, kHitModeNormal = 2, kHitModeDetail = 3 };

// A frame with geometry: vertices, triangles and quads, named surfaces, texture slots and UV maps, and the settings
// that decide how it is drawn and picked.
//
// Every polygon names vertices the mesh holds: AddTriangle and AddQuad refuse other indices, and emptying the
// vertices empties the polygons. Surface and texture indices are looked up with a fallback (SurfaceOf, GetTexture),
// so a polygon or surface naming something absent is drawn with a default surface or, textured, not at all.
class CMesh3D : public C3DFrame {
 public:
  // Texture slots are 0 .. kMaxTextureSlots - 1; the table grows to the highest slot used.
  static constexpr int kMaxTextureSlots = 4096;

  CMesh3D();
  ~CMesh3D() override;

  int GetVertexCount() const override { return static_cast<int>(vertices_.size()); }
  int GetPolygonCount() const override { return static_cast<int>(polygons_.size()); }
  int GetKind() const override { return kKindMesh; }
  void CollectMeshesInRect(const CRect& rect, std::vector<CMesh3D*>& out) override;
  int GetTextureCount() const { return static_cast<int>(textures_.size()); }

  // Geometry.
  void AddVertex(double x, double y, double z);
  // The new polygon (surface 0, coordinates 0, enabled), its normal normalise((P1 - P0) x (P2 - P1)) added to each
  // of its vertices; null, adding nothing, when an index does not name a vertex.
  C3DPolygon* AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c);
  C3DPolygon* AddQuad(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
  // Makes each used vertex's normal sum unit length (a sum shorter than 2^-52 stays as it is).
  void NormalizeVertexNormals();
  // Empties the vertices and with them the polygons, which could name none of the new ones.
  void ClearVertices();
  void ClearPolygons();
  void ReserveVertices(std::size_t count) { vertices_.reserve(count); }
  void ReservePolygons(std::size_t count) { polygons_.reserve(count); }
  // GetVertex and GetPolygon give records to change in place (positions, normals, coordinates, surfaces, flags);
  // a polygon's vertex count and indices stay as they were made.
  const std::vector<C3DVertex>& GetVertices() const { return vertices_; }
  const std::vector<C3DPolygon>& GetPolygons() const { return polygons_; }
  C3DVertex& GetVertex(int index) { return vertices_[static_cast<std::size_t>(index)]; }
  C3DPolygon& GetPolygon(int index) { return polygons_[static_cast<std::size_t>(index)]; }

  // Surfaces. AddSurface points the name at a new default surface (an earlier surface of that name stays) and
  // returns its index.
  int AddSurface(const std::string& name);
  // The surface a name maps to; an unknown name maps to index 0 from now on. Null when that index holds no surface.
  C3DSurface* FindSurfaceByName(const std::string& name);
  // Null for an index without a surface.
  C3DSurface* FindSurface(std::int32_t index);
  // The polygon's surface, or a default surface when its index names none.
  const C3DSurface& SurfaceOf(const C3DPolygon& polygon) const;
  const std::vector<C3DSurface>& GetSurfaces() const { return surfaces_; }
  const std::map<std::string, std::int32_t>& GetSurfaceNames() const { return surfaceNames_; }

  // Texture slots. Each first makes room for the slot or empties it; a slot outside 0 .. kMaxTextureSlots - 1 is
  // refused (false) and changes nothing.
  // The slot refers to the caller's picture, which the mesh never releases.
  bool SetTexture(int slot, CPixelBuffer* image);
  // The slot refers to the file's picture from the image cache. When the file cannot be loaded the "Load Error"
  // report is shown; if the player goes on, the slot holds no picture.
  bool LoadTexture(int slot, const CPath& path);
  // Gives a cached picture back to the cache and empties the slot.
  bool ReleaseTexture(int slot);
  // The slot's picture; null for an empty slot, a failed load or a slot the table does not hold.
  CPixelBuffer* GetTexture(std::int32_t slot) const;

  // UV maps. ReplaceUvMap puts a new empty map under the name (dropping one of that name) and returns it.
  C3DUvMap& ReplaceUvMap(const std::string& name);
  const C3DUvMap* FindUvMap(const std::string& name) const;
  const std::map<std::string, std::unique_ptr<C3DUvMap>>& GetUvMaps() const { return uvMaps_; }

  // Texture coordinates of every polygon of a textured surface from the surface's projection and axis. A spherical
  // projection about an axis other than x, y or z ends the program with an internal error.
  void ComputeTextureCoordinates();

  // Settings written by the 3D nodes.
  std::int32_t drawMode = kDrawModeDefault;
  std::int32_t blendMode = 1;  // Normal
  bool smoothSampling = false;
  std::int32_t opacity = 255;
  bool backFaceCulling = true;
  bool twoSidedLighting = false;  // faces lit from behind take |d| instead of 0
  CNodeBase* ownerNode = nullptr;
  std::int32_t hitMode = kHitModeNone;
  // Bounds of the projected vertices at the last preparation (written by the renderer).
  CRectF screenRect;

 private:
  C3DPolygon* AddPolygon(int count, const std::int32_t* indices);
  bool PrepareSlot(int slot);

  std::vector<C3DVertex> vertices_;
  std::vector<C3DPolygon> polygons_;
  std::map<std::string, std::int32_t> surfaceNames_;
  std::vector<C3DSurface> surfaces_;
  std::vector<std::unique_ptr<C3DTextureRef>> textures_;
  std::map<std::string, std::unique_ptr<C3DUvMap>> uvMaps_;
};
