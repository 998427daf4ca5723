/*
 * Shows part of a picture as a textured quad. SetSourceRect stores the wanted rectangle as script
 * values; CreateFrame gets the picture, resolves those values against its size into source_, and
 * derives the pivot, corners and texture coordinates from the result. GetLocalBox reads source_
 * afterwards, so it answers with zeros until a textured mesh exists.
 */
#include "12-nodes3d/C3DImage.h"

#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "03-image/core/PixelBuffer.h"
#include "04-render3d/mesh/CMesh3D.h"

namespace {

constexpr int kC3DImageFileId = 20129;
constexpr int kNoImageLine = 232;
constexpr int kSourceXLine = 402;
constexpr int kSourceYLine = 410;
constexpr int kSourceWLine = 418;
constexpr int kSourceHLine = 426;

// Pixels of an int, or the percent of the texture's extent.
double SourcePixels(const CScriptValue& value, double extent, int line) {
  switch (value.GetKind()) {
    case kKindInt:
      return value.GetInt();
    case kKindPercent:
      // 50 percent of a 256 pixel extent gives 128.
      return extent * value.GetFloat() * 0.01;
    default:
      RaiseInternalError(kC3DImageFileId, line);
  }
}

}  // namespace

C3DImage::C3DImage(CPath imagePath, std::int32_t drawMode, std::int32_t blendMode, bool smoothSampling)
    : C3DDrawnNode(drawMode, blendMode, smoothSampling), imagePath_(std::move(imagePath)) {}

// Nothing is checked or redrawn here: a value of the wrong kind is reported, and a new rectangle
// takes effect, when CreateFrame next runs.
void C3DImage::SetSourceRect(CScriptValue x, CScriptValue y, CScriptValue width, CScriptValue height) {
  sourceX_ = std::move(x);
  sourceY_ = std::move(y);
  sourceW_ = std::move(width);
  sourceH_ = std::move(height);
}

std::unique_ptr<C3DFrame> C3DImage::CreateFrame() {
  std::unique_ptr<CMesh3D> mesh = MakeMesh();
  // A picture from the hook wins over the file, so the image path may be empty only when the hook
  // supplies one.
  if (CPixelBuffer* picture = GetTextureHook()) {
    mesh->SetTexture(0, picture);
  } else if (imagePath_.GetText().empty()) {
    RaiseInternalError(kC3DImageFileId, kNoImageLine);
  } else {
    mesh->LoadTexture(0, imagePath_);
  }
  // A picture that failed to load (and the player went on) counts as 0 x 0: the quad is a point and shows nothing.
  double texW = 0.0;
  double texH = 0.0;
  if (const CPixelBuffer* texture = mesh->GetTexture(0)) {
    texW = texture->GetWidth();
    texH = texture->GetHeight();
  }
  source_[0] = SourcePixels(sourceX_, texW, kSourceXLine);
  source_[1] = SourcePixels(sourceY_, texH, kSourceYLine);
  source_[2] = source_[0] + SourcePixels(sourceW_, texW, kSourceWLine);
  source_[3] = source_[1] + SourcePixels(sourceH_, texH, kSourceHLine);
  // The quad gets whole-pixel sides while source_ keeps fractions: 25 percent of 130 is 32.5 in
  // source_ and 32 here.
  const double w = std::trunc(source_[2] - source_[0]);
  const double h = std::trunc(source_[3] - source_[1]);
  const CVector3 origin = GetOrigin();
  // Attach calls CreateFrame while the node has no frame, so this lands in the node's own origin,
  // which Attach then copies to the new frame. It replaces x and y and keeps z.
  SetOrigin(CVector3(w / 2.0, -h / 2.0, origin.z));

  C3DQuadFace face;
  face.corners[0] = CVector3(0.0, -h, 0.0);
  face.corners[1] = CVector3(w, -h, 0.0);
  face.corners[2] = CVector3(w, 0.0, 0.0);
  face.corners[3] = CVector3(0.0, 0.0, 0.0);
  // Coordinates of an empty texture would divide by 0; the face then shows nothing anyway.
  if (texW > 0.0 && texH > 0.0) {
    // Pixels 64 to 192 of a 256 wide texture give 0.25 to 0.7499; the inset holds the far edge
    // just inside the rectangle.
    face.u0 = source_[0] / texW;
    face.u1 = source_[2] / texW - kQuadTextureInset;
    face.v0 = source_[1] / texH;
    face.v1 = source_[3] / texH - kQuadTextureInset;
  }
  const std::int32_t surface = AddFlatSurface(*mesh, "Image", 0xFFFFFFFFu, true);
  AddQuadFace(*mesh, face, surface);
  mesh->NormalizeVertexNormals();
  return mesh;
}

void C3DImage::GetLocalBox(CVector3& minimum, CVector3& maximum) {
  minimum = CVector3();
  maximum = CVector3();
  const CMesh3D* mesh = GetMesh();
  if (mesh != nullptr && mesh->GetTexture(0) != nullptr) {
    // The y of maximum is negative because the quad hangs down from the origin, so callers can't
    // take it as the larger y.
    maximum = CVector3(source_[2] - source_[0], -(source_[3] - source_[1]), 0.0);
  }
}
