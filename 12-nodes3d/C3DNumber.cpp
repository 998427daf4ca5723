/*
 * Shows an integer as a row of textured quads, one per cell, cut from a picture with the ten
 * digits side by side. CreateFrame makes all the quads once and fixes the digit size; SetValue
 * then only moves them, picks their glyphs and switches unused cells off. Reset joins the two: the
 * base reset comes first, and the stored value is then laid out on the mesh.
 */
#include "12-nodes3d/C3DNumber.h"

#include <algorithm>
#include <cstdlib>

#include "02-base/errors/ErrorReport.h"
#include "03-image/core/PixelBuffer.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "05-script/CScriptCommand.h"

namespace {

constexpr int kC3DNumberFileId = 20135;
constexpr int kWidthLine = 242;
constexpr int kHeightLine = 248;
constexpr double kInset = 0.0001;
constexpr double kBottom = 0.9999;

std::int32_t DigitSize(const CScriptValue& value, std::int32_t automatic, int line) {
  if (value.GetKind() == kKindInt) {
    return value.GetInt();
  }
  if (IsWord(value, "Auto")) {
    // Auto takes a tenth of the picture's width, rounded down (128 gives 12), or its full height.
    return automatic;
  }
  RaiseInternalError(kC3DNumberFileId, line);
}

}  // namespace

C3DNumber::C3DNumber(CPath digitImage, std::int32_t blendMode, bool smoothSampling, CScriptValue digitWidth,
                     CScriptValue digitHeight, std::int32_t value, std::int32_t cells, bool fill, std::int32_t align,
                     std::int32_t spacing)
    : C3DDrawnNode(kDrawModeDefault, blendMode, smoothSampling),
      digitImage_(std::move(digitImage)),
      digitWidthValue_(std::move(digitWidth)),
      digitHeightValue_(std::move(digitHeight)),
      cells_(std::clamp(cells, 0, kMaxCells)),
      fill_(fill),
      value_(value),
      align_(align),
      spacing_(spacing) {}

void C3DNumber::Reset() {
  C3DDrawnNode::Reset();
  // Before this call each new quad shows glyph 0 in plain cell order, without spacing or
  // alignment.
  SetValue(value_);
}

void C3DNumber::Request(const CScriptCommand& message) {
  // Other messages are ignored without an error.
  if (message.GetName() != "SetValue") {
    return;
  }
  std::int32_t value = 0;
  message.GetArgs({CArgEntry::Int("value", value)});
  SetValue(value);
}

std::unique_ptr<C3DFrame> C3DNumber::CreateFrame() {
  std::unique_ptr<CMesh3D> mesh = MakeMesh();
  mesh->LoadTexture(0, digitImage_);
  std::int32_t texW = 0;
  std::int32_t texH = 0;
  if (const CPixelBuffer* texture = mesh->GetTexture(0)) {
    texW = texture->GetWidth();
    texH = texture->GetHeight();
  }
  const std::int32_t surface = AddFlatSurface(*mesh, "Image", 0xFFFFFFFFu, true);
  digitWidth_ = DigitSize(digitWidthValue_, texW / 10, kWidthLine);
  digitHeight_ = DigitSize(digitHeightValue_, texH, kHeightLine);
  textureWidth_ = texW;
  if (texW <= 0) {
    // Without a picture (a failed load the player went on from) there are no glyphs to show.
    return mesh;
  }
  const double dw = digitWidth_;
  const double dh = digitHeight_;
  for (std::int32_t c = 0; c < cells_; ++c) {
    // These corners and coordinates are placeholders that SetValue overwrites; what counts here is
    // that quad c becomes polygon c.
    C3DQuadFace face;
    face.corners[0] = CVector3(dw * c, 0.0, 0.0);
    face.corners[1] = CVector3(dw * c + dw, 0.0, 0.0);
    face.corners[2] = CVector3(dw * c + dw, dh, 0.0);
    face.corners[3] = CVector3(dw * c, dh, 0.0);
    face.u1 = dw / textureWidth_ - kInset;
    face.v1 = kBottom;
    AddQuadFace(*mesh, face, surface);
  }
  mesh->NormalizeVertexNormals();
  return mesh;
}

void C3DNumber::SetValue(std::int32_t value) {
  // Stored before the test below, so a value set without a mesh is shown by the next Reset.
  value_ = value;
  CMesh3D* mesh = GetMesh();
  // Fewer polygons than cells means CreateFrame stopped early for want of a picture, so there are
  // no quads to place.
  if (mesh == nullptr || mesh->GetPolygonCount() < cells_ || cells_ == 0) {
    return;
  }
  // Negative values show their digits without a sign: the remainders never index before the first glyph.
  std::int64_t magnitude = std::llabs(std::int64_t{value});
  // Starts at 1 because 0 is also written with one digit.
  std::int32_t digits = 1;
  for (std::int64_t rest = magnitude / 10; rest != 0; rest /= 10) {
    ++digits;
  }
  // The step from cell to cell; in 64 bits the products below cannot overflow with a large digit
  // width or spacing.
  const std::int64_t pitch = std::int64_t{digitWidth_} + spacing_;
  const std::int64_t total = std::int64_t{cells_ - 1} * pitch;
  const double dw = digitWidth_;
  const double dh = digitHeight_;
  std::int64_t rest = magnitude;
  // Runs from the right because the remainder by 10 yields the last digit first. The division sits
  // in the loop header so that a skipped cell performs it too.
  for (std::int32_t c = cells_ - 1; c >= 0; --c, rest /= 10) {
    C3DPolygon& polygon = mesh->GetPolygon(c);
    // Leading zeros are hidden unless fill_ is set, but the last cell is always drawn, so 0 shows
    // as one digit.
    if (rest == 0 && c != cells_ - 1 && !fill_) {
      polygon.enabled = false;
      continue;
    }
    polygon.enabled = true;
    const auto digit = static_cast<double>(rest % 10);
    std::int64_t x = 0;
    if (align_ == kAlignRight || fill_) {
      x = pitch * c;
    } else if (align_ == kAlignCenter) {
      // With 5 cells, a pitch of 12 and the value 42, total is 48 and digits 2: the 4 in cell 3
      // goes to 0 + 18 = 18 and the 2 in cell 4 to 12 + 18 = 30. Aligned left they stand at 0 and
      // 12, aligned right at 36 and 48.
      x = (c - cells_ + digits) * pitch + (total - (digits - 1) * pitch) / 2;
    } else if (align_ == kAlignLeft) {
      x = (c - cells_ + digits) * pitch;
    }
    C3DQuadFace face;
    const auto left = static_cast<double>(x);
    face.corners[0] = CVector3(left, 0.0, 0.0);
    face.corners[1] = CVector3(left + dw, 0.0, 0.0);
    face.corners[2] = CVector3(left + dw, dh, 0.0);
    face.corners[3] = CVector3(left, dh, 0.0);
    // Digit 4 of width 10 in a picture 100 wide spans 0.4 to 0.4999; the inset keeps the next
    // glyph from showing at the edge.
    face.u0 = digit * dw / textureWidth_;
    face.u1 = (digit + 1.0) * dw / textureWidth_ - kInset;
    face.v1 = kBottom;
    PlaceQuadFace(*mesh, c, face);
  }
  Invalidate3D();
}
