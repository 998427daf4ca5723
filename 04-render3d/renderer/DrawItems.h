#pragma once

#include <array>
#include <cstdint>

#include "02-base/math/CMatrix4.h"

class CMesh3D;
class CPixelBuffer;

// One vertex of a projected mesh. Vertices whose polygons were all culled keep only their owner.
struct C3DProjectedVertex {
  // After the combined matrix, before the division by w; z is the depth used for sorting.
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  CVector3 normal;  // the mesh vertex's normal, in the mesh's own coordinates
  // x / w and y / w in 16.16 fixed point.
  std::int32_t screenX = 0;
  std::int32_t screenY = 0;
  CMesh3D* owner = nullptr;
};

enum : int { kItemPoint = 1, kItemEdge = 2, kItemFace = 3 };

// An entry of the renderer's draw list. Vertices are indices into the projected vertices.
class C3DDrawItem {
 public:
  virtual ~C3DDrawItem() = default;
  virtual int GetItemKind() const = 0;

  double depth = 0.0;  // larger is farther and drawn earlier
  CMesh3D* owner = nullptr;
  std::int32_t sequence = 0;  // place among the items of its kind, in the order they were made
};

class C3DPointItem final : public C3DDrawItem {
 public:
  int GetItemKind() const override { return kItemPoint; }

  std::int32_t vertex = 0;
};

class C3DEdgeItem final : public C3DDrawItem {
 public:
  int GetItemKind() const override { return kItemEdge; }

  std::int32_t vertexA = 0;
  std::int32_t vertexB = 0;
};

class C3DFaceItem final : public C3DDrawItem {
 public:
  int GetItemKind() const override { return kItemFace; }

  std::int32_t vertexCount = 3;
  std::array<std::int32_t, 4> vertices{};
  std::uint32_t surfaceColour = 0;
  // Alpha of the face; its RGB is the lit colour, 0 in Glow mode.
  std::uint32_t faceColour = 0;
  // The lit colour of each vertex (Glow mode only).
  std::array<std::uint32_t, 4> vertexColours{};
  bool textured = false;
  CPixelBuffer* texture = nullptr;  // null when the surface's picture is missing
  // Texture coordinates of each vertex in texels x 65536.
  std::array<double, 4> textureU{};
  std::array<double, 4> textureV{};
  std::int32_t polygonIndex = 0;
};
