// C3DRenderer::Draw: the draw list painted through the image library's pixel, line and quad fillers.
#include <algorithm>

#include "02-base/math/NumberConversion.h"
#include "03-image/blend/BlendLines.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/QuadShapes.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "04-render3d/renderer/C3DRenderer.h"

namespace {

constexpr std::uint32_t kWireColour = 0x00FF0000u;  // points and edges are red

// What one face hands to the quad fillers: a triangle repeats its first corner.
struct FaceQuad {
  QuadPoint points[4];
  TexturePoint texels[4];
  std::uint32_t colours[4] = {};
};

// Corners are read through the face's indices into the shared vertex list, so those must lie
// within it.
FaceQuad MakeFaceQuad(const C3DFaceItem& face, const std::vector<C3DProjectedVertex>& vertices) {
  FaceQuad quad;
  for (std::size_t i = 0; i < 4; ++i) {
    // A triangle becomes corners 0, 1, 2, 0, with position, texel and colour repeated together, so
    // the quad fillers need no separate case for it.
    const std::size_t corner = static_cast<int>(i) < face.vertexCount ? i : 0;
    const C3DProjectedVertex& vertex = vertices[static_cast<std::size_t>(face.vertices[corner])];
    quad.points[i] = QuadPoint{vertex.screenX, vertex.screenY};
    quad.texels[i] = TexturePoint{SaturateToInt32(face.textureU[corner]), SaturateToInt32(face.textureV[corner])};
    quad.colours[i] = face.vertexColours[corner];
  }
  return quad;
}

// Holds what stays the same during one Draw, so that each method needs only the item and its
// strength. The target and the vertices are kept by reference and the clip by pointer, so a
// painter must not outlive them.
class CItemPainter {
 public:
  CItemPainter(CPixelBuffer& target, const CRect* clip, int drawKind, const std::vector<C3DProjectedVertex>& vertices)
      : target_(target), clip_(clip), drawKind_(drawKind), vertices_(vertices) {}

  void DrawPoint(const C3DPointItem& item, int opacity) const {
    const C3DProjectedVertex& v = vertices_[static_cast<std::size_t>(item.vertex)];
    BlendPixel(clip_, target_, Operator(*item.owner), v.screenX / 65536, v.screenY / 65536, WireColour(opacity));
  }

  void DrawEdge(const C3DEdgeItem& item, int opacity, bool wide) const {
    const C3DProjectedVertex& a = vertices_[static_cast<std::size_t>(item.vertexA)];
    const C3DProjectedVertex& b = vertices_[static_cast<std::size_t>(item.vertexB)];
    // Dividing by 65536.0 keeps the fraction of a pixel for the line drawers: 163840 becomes 2.5.
    const auto ax = static_cast<float>(a.screenX / 65536.0);
    const auto ay = static_cast<float>(a.screenY / 65536.0);
    const auto bx = static_cast<float>(b.screenX / 65536.0);
    const auto by = static_cast<float>(b.screenY / 65536.0);
    (wide ? DrawBlendLineWide : DrawBlendLine)(Operator(*item.owner), target_, ax, ay, bx, by, clip_,
                                               WireColour(opacity));
  }

  // Paints the face evenly, with its surface colour or its picture; the vertex colours are not
  // used. The caller must have made sure that a textured face has a picture, since it is
  // dereferenced here.
  void DrawFacePlane(const C3DFaceItem& face, int alpha) const {
    const CMesh3D& mesh = *face.owner;
    const FaceQuad q = MakeFaceQuad(face, vertices_);
    if (!face.textured) {
      // The colour's own top byte is replaced by alpha: 0xFF336699 with alpha 128 becomes
      // 0x80336699. This needs alpha within 0 to 255, which Draw's formula guarantees.
      FillShapeBlended(mesh.blendMode, (face.surfaceColour & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha) << 24,
                       drawKind_, target_, q.points[0], q.points[1], q.points[2], q.points[3], clip_);
      return;
    }
    (mesh.smoothSampling ? DrawShapeImageD : DrawShapeImageA)(
        target_, q.points[0], q.points[1], q.points[2], q.points[3], clip_, *face.texture, q.texels[0], q.texels[1],
        q.texels[2], q.texels[3], alpha, mesh.blendMode, drawKind_);
  }

  // Differs from DrawFacePlane in using faceColour, both as the fill and as the colour handed over
  // with the picture.
  void DrawFaceFlat(const C3DFaceItem& face, int alpha) const {
    const CMesh3D& mesh = *face.owner;
    const std::uint32_t colour = (face.faceColour & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha) << 24;
    const FaceQuad q = MakeFaceQuad(face, vertices_);
    if (!face.textured) {
      FillShapeBlended(mesh.blendMode, colour, drawKind_, target_, q.points[0], q.points[1], q.points[2], q.points[3],
                       clip_);
      return;
    }
    // A white face goes through the image path that takes no colour. Untextured faces have already
    // returned, so DrawFacePlane cannot fall back to surfaceColour here.
    if ((colour & 0x00FFFFFFu) == 0x00FFFFFFu) {
      DrawFacePlane(face, alpha);
      return;
    }
    (mesh.smoothSampling ? DrawShapeImageE : DrawShapeImageB)(
        target_, q.points[0], q.points[1], q.points[2], q.points[3], clip_, *face.texture, q.texels[0], q.texels[1],
        q.texels[2], q.texels[3], colour, mesh.blendMode, drawKind_);
  }

  // Hands over one colour per corner and keeps alpha as a separate value. Unlike the other two
  // face methods it does not look at smoothSampling.
  void DrawFaceGlow(const C3DFaceItem& face, int alpha) const {
    const CMesh3D& mesh = *face.owner;
    const FaceQuad q = MakeFaceQuad(face, vertices_);
    if (!face.textured) {
      RasterizeSpansBlended(target_, q.points[0], q.points[1], q.points[2], q.points[3], clip_, q.colours[0],
                            q.colours[1], q.colours[2], q.colours[3], alpha, mesh.blendMode, drawKind_);
      return;
    }
    DrawShapeImageC(target_, q.points[0], q.points[1], q.points[2], q.points[3], clip_, *face.texture, q.texels[0],
                    q.texels[1], q.texels[2], q.texels[3], q.colours[0], q.colours[1], q.colours[2], q.colours[3],
                    alpha, mesh.blendMode, drawKind_);
  }

 private:
  // Only points and edges need an operator looked up; the face fillers are given the blend mode
  // and draw kind themselves.
  const CBlendOperator& Operator(const CMesh3D& mesh) const {
    return GetBlendOperatorForTarget(drawKind_, mesh.blendMode);
  }
  // Opacity goes into the top byte, so 255 gives 0xFFFF0000; a value outside 0 to 255 would spill
  // or be cut off, which the clamp in Draw prevents.
  static std::uint32_t WireColour(int opacity) { return static_cast<std::uint32_t>(opacity) << 24 | kWireColour; }

  CPixelBuffer& target_;
  const CRect* clip_;
  int drawKind_;
  const std::vector<C3DProjectedVertex>& vertices_;
};

}  // namespace

// Paints the items in the order of drawList_, without sorting, so that order decides what ends up
// on top. The item's kind and its mesh's mode must fit together: points, edges and faces are each
// painted only in their own modes, and other pairs are passed over.
void C3DRenderer::Draw(CPixelBuffer& target, const CRect* clip, int drawKind) const {
  const CItemPainter painter(target, clip, drawKind, vertices_);
  for (const C3DDrawItem* item : drawList_) {
    const CMesh3D& mesh = *item->owner;
    const int opacity = std::clamp(mesh.opacity, 0, 255);
    if (opacity == 0) {
      continue;
    }
    // Each mesh may choose its own mode; the renderer's default stands in only when the mesh asks
    // for it.
    const std::int32_t mode = mesh.drawMode == kDrawModeDefault ? defaultDrawMode : mesh.drawMode;
    switch (item->GetItemKind()) {
      case kItemPoint:
        // The kind has already been checked by the switch, which is what makes the static_cast to
        // the item's type valid.
        if (mode == kDrawModePoint) {
          painter.DrawPoint(static_cast<const C3DPointItem&>(*item), opacity);
        }
        break;
      case kItemEdge:
        if (mode == kDrawModeSharpWire || mode == kDrawModeFineWire) {
          // The fine wire mode is the one that selects the wide line drawer.
          painter.DrawEdge(static_cast<const C3DEdgeItem&>(*item), opacity, mode == kDrawModeFineWire);
        }
        break;
      case kItemFace: {
        const auto& face = static_cast<const C3DFaceItem&>(*item);
        // Adding 1 lets a full face alpha leave the opacity unchanged: 256 * 128 >> 8 = 128. The
        // largest result is 256 * 255 >> 8 = 255, and a face alpha of 0 always gives 0.
        const int alpha = static_cast<int>(((face.faceColour >> 24) + 1) * static_cast<std::uint32_t>(opacity)) >> 8;
        // The painter's face methods do not test the picture pointer, so a textured face without
        // one has to stop here.
        if (alpha == 0 || (face.textured && face.texture == nullptr)) {
          break;
        }
        if (mode == kDrawModePlane) {
          painter.DrawFacePlane(face, alpha);
        } else if (mode == kDrawModeFlat) {
          painter.DrawFaceFlat(face, alpha);
        } else if (mode == kDrawModeGlow) {
          painter.DrawFaceGlow(face, alpha);
        }
        break;
      }
      default:
        break;
    }
  }
}
