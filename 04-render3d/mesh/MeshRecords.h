#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "02-base/math/CMatrix4.h"

class CPixelBuffer;

// One point of a mesh, in the mesh's own coordinates.
struct C3DVertex {
  CVector3 position;
  // The sum of the normals of the polygons using the vertex, made unit length once all polygons are in.
  CVector3 normal;
  std::int32_t polygonCount = 0;
  // Set by culling for the current projection, cleared when the vertex is projected.
  bool used = false;
};

// A triangle or quad over vertex indices that the mesh has checked.
struct C3DPolygon {
  std::int32_t surface = 0;
  std::int32_t vertexCount = 3;
  std::array<std::int32_t, 4> vertices{};  // the fourth unused by triangles
  CVector3 normal;                         // unit normal of the first three vertices
  double planeConstant = 0.0;              // normal . first vertex
  std::array<double, 4> u{};               // texture coordinates per vertex, 0..1 across the texture
  std::array<double, 4> v{};
  bool enabled = true;  // only enabled polygons are drawn
  bool kept = false;    // set by culling, cleared when the polygon's items are made
};

// Texture projections and axes of a surface.
enum : std::int32_t {
  kProjectionPlanar = 0,
  kProjectionCylindrical = 1,
  kProjectionSpherical = 2,
  kProjectionCubic = 3,
  kProjectionFront = 4,
  kProjectionUvMap = 5,
};
enum : std::int32_t { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

// How a group of polygons looks. Luminosity, specular, the texture size and the reference object are kept as the
// file gives them; drawing does not use them.
struct C3DSurface {
  std::uint32_t colour = 0xFFFFFFFFu;  // its alpha byte scales the face alpha
  double luminosity = 0.0;
  double diffuse = 0.0;  // multiplies the light factor
  double specular = 0.0;
  double transparency = 0.0;  // 0 opaque .. 1 invisible
  bool textured = false;
  std::int32_t textureIndex = 0;  // texture slot of the mesh
  std::int32_t projection = kProjectionSpherical;
  std::int32_t axis = kAxisZ;
  CVector3 textureSize{1.0, 1.0, 1.0};
  CVector3 textureCentre;  // subtracted from vertex positions in mapping
  std::string referenceObject;
  std::string uvMapName;  // the UV map of the UV-map projection
};

// What a texture slot refers to: a picture shared through the image cache (released there), or one the caller
// keeps. The picture is null when its file could not be loaded.
struct C3DTextureRef {
  CPixelBuffer* image = nullptr;
  bool cached = false;
};
