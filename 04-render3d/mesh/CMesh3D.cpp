/*
 * Builds a mesh from vertices, triangles and quads, and works out where textures fall on them.
 * Vertices have to come before the polygons that name them; an accepted polygon adds its normal to
 * its vertices, and NormalizeVertexNormals brings those sums to unit length afterwards. Polygons
 * refer to surfaces by index, and a surface refers to a texture slot by index and to a UV map by
 * name. ComputeTextureCoordinates reads positions, surfaces and UV maps as they stand, so it has
 * to run again after a change to them.
 */
#include "04-render3d/mesh/CMesh3D.h"

#include <algorithm>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "03-image/cache/ImageCache.h"
#include "04-render3d/mesh/TextureProjection.h"

namespace {

constexpr int kMeshFileId = 10121;
constexpr double kInverseTwoPi = 0.15915494309189535;
constexpr double kInversePi = 0.3183098861837907;

// The image cache keeps model textures after their last release, behind ordinary pictures.
constexpr bool kKeepTextures = true;
constexpr int kTexturePriority = 1000;

// Planar, cylindrical and spherical coordinates of one offset from the texture centre; other projections leave the
// coordinates as they are.
void ProjectOffset(const C3DSurface& surface, const CVector3& d, double& u, double& v) {
  switch (surface.projection) {
    case kProjectionPlanar:
      // Planar mapping drops the coordinate along the axis. Adding 0.5 puts the texture centre in
      // the middle of the picture, so offsets from -0.5 to 0.5 cover 0 to 1.
      if (surface.axis == kAxisX) {
        u = d.z + 0.5;
        v = d.y + 0.5;
      } else if (surface.axis == kAxisY) {
        u = d.x + 0.5;
        v = d.z + 0.5;
      } else {
        u = d.x + 0.5;
        v = d.y + 0.5;
      }
      return;
    case kProjectionCylindrical:
      if (surface.axis == kAxisX) {
        u = 1.0 - HeadingAngle(d.z, -d.y) * kInverseTwoPi;
        v = 0.5 - d.x;
      } else if (surface.axis == kAxisY) {
        // With d = (1, 0, 0) the call is HeadingAngle(-1, 0), which gives pi/2, so u = 1 - 0.25 =
        // 0.75.
        u = 1.0 - HeadingAngle(-d.x, d.z) * kInverseTwoPi;
        v = 0.5 - d.y;
      } else if (surface.axis == kAxisZ) {
        u = 1.0 - HeadingAngle(-d.x, -d.y) * kInverseTwoPi;
        v = 0.5 - d.z;
      } else {
        u = 1.0;
        v = 0.0;
      }
      return;
    case kProjectionSpherical: {
      double heading = 0.0;
      double pitch = 0.0;
      if (surface.axis == kAxisX) {
        HeadingPitchAngles(d.z, d.x, -d.y, heading, pitch);
      } else if (surface.axis == kAxisY) {
        HeadingPitchAngles(-d.x, d.y, d.z, heading, pitch);
      } else if (surface.axis == kAxisZ) {
        HeadingPitchAngles(-d.x, d.z, -d.y, heading, pitch);
      } else {
        RaiseInternalError(kMeshFileId, 404);
      }
      // Headings run from -pi/2 to 3 pi/2, so u lies between 0.25 and 1.25; pitch pi/2 gives v = 0
      // and -pi/2 gives v = 1.
      u = 1.0 - heading * kInverseTwoPi;
      v = 0.5 - pitch * kInversePi;
      return;
    }
    default:
      return;
  }
}

}  // namespace

CMesh3D::CMesh3D() = default;

CMesh3D::~CMesh3D() {
  // Slots hold plain pointers, so pictures taken from the image cache have to be handed back one
  // by one.
  for (int slot = 0; slot < GetTextureCount(); ++slot) {
    ReleaseTexture(slot);
  }
}

void CMesh3D::CollectMeshesInRect(const CRect& rect, std::vector<CMesh3D*>& out) {
  C3DFrame::CollectMeshesInRect(rect, out);
  // The base call stops at a disabled frame but cannot report it, so the mesh tests the flag again
  // for itself.
  if (!IsEnabled()) {
    return;
  }
  const CRect outer = screenRect.ToOuterRect();
  // The comparisons are strict: rectangles that only share an edge do not overlap.
  if (rect.left < outer.right && rect.top < outer.bottom && rect.right > outer.left && rect.bottom > outer.top) {
    out.push_back(this);
  }
}

void CMesh3D::AddVertex(double x, double y, double z) {
  C3DVertex vertex;
  vertex.position = CVector3(x, y, z);
  vertices_.push_back(vertex);
}

C3DPolygon* CMesh3D::AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t indices[] = {a, b, c};
  return AddPolygon(3, indices);
}

C3DPolygon* CMesh3D::AddQuad(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  const std::int32_t indices[] = {a, b, c, d};
  return AddPolygon(4, indices);
}

C3DPolygon* CMesh3D::AddPolygon(int count, const std::int32_t* indices) {
  // All indices are checked before anything is written, so a refused polygon leaves no trace in
  // the vertex normals.
  for (int i = 0; i < count; ++i) {
    if (indices[i] < 0 || indices[i] >= GetVertexCount()) {
      return nullptr;
    }
  }
  C3DPolygon polygon;
  polygon.vertexCount = count;
  std::copy(indices, indices + count, polygon.vertices.begin());
  const CVector3& p0 = vertices_[static_cast<std::size_t>(indices[0])].position;
  const CVector3& p1 = vertices_[static_cast<std::size_t>(indices[1])].position;
  const CVector3& p2 = vertices_[static_cast<std::size_t>(indices[2])].position;
  // For (0,0,2), (1,0,2), (1,1,2) the edges are (1,0,0) and (0,1,0), so the normal is (0,0,1) and
  // the plane constant 2. The order of the vertices decides which way the normal points.
  polygon.normal = CVector3::Cross(CVector3::Difference(p1, p0), CVector3::Difference(p2, p1));
  polygon.normal.Normalize();
  polygon.planeConstant = CVector3::Dot(polygon.normal, p0);
  for (int i = 0; i < count; ++i) {
    C3DVertex& vertex = vertices_[static_cast<std::size_t>(indices[i])];
    vertex.normal = CVector3(vertex.normal.x + polygon.normal.x, vertex.normal.y + polygon.normal.y,
                             vertex.normal.z + polygon.normal.z);
    ++vertex.polygonCount;
  }
  polygons_.push_back(polygon);
  // This points into polygons_, so adding another polygon can make it stale; use it at once or
  // reserve room first.
  return &polygons_.back();
}

void CMesh3D::NormalizeVertexNormals() {
  for (C3DVertex& vertex : vertices_) {
    if (vertex.polygonCount != 0) {
      vertex.normal.Normalize();
    }
  }
}

void CMesh3D::ClearVertices() {
  vertices_.clear();
  polygons_.clear();
}

void CMesh3D::ClearPolygons() { polygons_.clear(); }

int CMesh3D::AddSurface(const std::string& name) {
  const auto index = static_cast<std::int32_t>(surfaces_.size());
  // A repeated name moves to the new surface; the old one keeps its index, so polygons naming it
  // are not affected.
  surfaceNames_[name] = index;
  surfaces_.emplace_back();
  return index;
}

C3DSurface* CMesh3D::FindSurfaceByName(const std::string& name) { return FindSurface(surfaceNames_[name]); }

C3DSurface* CMesh3D::FindSurface(std::int32_t index) {
  return index >= 0 && index < static_cast<std::int32_t>(surfaces_.size()) ? &surfaces_[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

const C3DSurface& CMesh3D::SurfaceOf(const C3DPolygon& polygon) const {
  // One shared, untextured default that lives to the end of the program, so the returned reference
  // stays good.
  static const C3DSurface kDefault;
  return polygon.surface >= 0 && polygon.surface < static_cast<std::int32_t>(surfaces_.size())
             ? surfaces_[static_cast<std::size_t>(polygon.surface)]
             : kDefault;
}

bool CMesh3D::PrepareSlot(int slot) {
  if (slot < 0 || slot >= kMaxTextureSlots) {
    return false;
  }
  if (slot >= GetTextureCount()) {
    // Slot 5 in a table of 2 grows it to 6, with slots 2 to 5 empty.
    textures_.resize(static_cast<std::size_t>(slot) + 1);
  } else {
    ReleaseTexture(slot);
  }
  return true;
}

bool CMesh3D::SetTexture(int slot, CPixelBuffer* image) {
  if (!PrepareSlot(slot)) {
    return false;
  }
  textures_[static_cast<std::size_t>(slot)] = std::make_unique<C3DTextureRef>(C3DTextureRef{image, false});
  return true;
}

bool CMesh3D::LoadTexture(int slot, const CPath& path) {
  if (!PrepareSlot(slot)) {
    return false;
  }
  CPixelBuffer* image = GetImageCache().Load(path, nullptr, kKeepTextures, kTexturePriority);
  if (image == nullptr) {
    ReportLoadError(kMeshFileId, 248, 0);
  }
  // The entry is made even when the image is null, and ReleaseTexture skips the cache for it.
  textures_[static_cast<std::size_t>(slot)] = std::make_unique<C3DTextureRef>(C3DTextureRef{image, true});
  return true;
}

bool CMesh3D::ReleaseTexture(int slot) {
  if (slot < 0 || slot >= kMaxTextureSlots) {
    return false;
  }
  if (slot >= GetTextureCount()) {
    textures_.resize(static_cast<std::size_t>(slot) + 1);
    return true;
  }
  std::unique_ptr<C3DTextureRef>& ref = textures_[static_cast<std::size_t>(slot)];
  if (ref != nullptr && ref->cached && ref->image != nullptr) {
    GetImageCache().Release(ref->image);
  }
  ref.reset();
  return true;
}

CPixelBuffer* CMesh3D::GetTexture(std::int32_t slot) const {
  if (slot < 0 || slot >= GetTextureCount()) {
    return nullptr;
  }
  const std::unique_ptr<C3DTextureRef>& ref = textures_[static_cast<std::size_t>(slot)];
  return ref != nullptr ? ref->image : nullptr;
}

C3DUvMap& CMesh3D::ReplaceUvMap(const std::string& name) {
  std::unique_ptr<C3DUvMap>& map = uvMaps_[name];
  // The old map is destroyed here, so pointers to it from FindUvMap end with this call.
  map = std::make_unique<C3DUvMap>();
  return *map;
}

const C3DUvMap* CMesh3D::FindUvMap(const std::string& name) const {
  const auto it = uvMaps_.find(name);
  return it != uvMaps_.end() ? it->second.get() : nullptr;
}

void CMesh3D::ComputeTextureCoordinates() {
  for (C3DPolygon& polygon : polygons_) {
    const C3DSurface& surface = SurfaceOf(polygon);
    if (!surface.textured) {
      continue;
    }
    const C3DUvMap* uvMap = surface.projection == kProjectionUvMap ? FindUvMap(surface.uvMapName) : nullptr;
    for (int i = 0; i < polygon.vertexCount; ++i) {
      const std::int32_t index = polygon.vertices[static_cast<std::size_t>(i)];
      double& u = polygon.u[static_cast<std::size_t>(i)];
      double& v = polygon.v[static_cast<std::size_t>(i)];
      if (surface.projection == kProjectionUvMap) {
        if (uvMap != nullptr) {
          // A vertex missing from the map, like a missing map, leaves the polygon's coordinates at
          // their former values.
          const auto it = uvMap->find(index);
          if (it != uvMap->end()) {
            u = it->second.first;
            v = it->second.second;
          }
        }
        continue;
      }
      const CVector3 d =
          CVector3::Difference(vertices_[static_cast<std::size_t>(index)].position, surface.textureCentre);
      ProjectOffset(surface, d, u, v);
    }
  }
}
