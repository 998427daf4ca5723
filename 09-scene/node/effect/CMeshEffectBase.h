#pragma once

#include <cstdint>

#include "02-base/path/CPath.h"
#include "03-image/core/QuadScan.h"
#include "09-scene/node/effect/CEffectModule.h"
#include "09-scene/node/effect/EffectSupport.h"

// One cell of a deforming mesh: destination corners in 16.16 target pixels and source corners in 16.16 texels,
// top-left, top-right, bottom-right, bottom-left.
struct MeshCell {
  QuadPoint p[4];
  TexturePoint q[4];
};

// A pixel coordinate as 16.16, saturated (a far-away corner stays far away without wrapping).
std::int32_t ToFixed16(double pixels);
// floor(opacity x 255 + 0.5) in 0..255.
int MeshAlpha(const CTransform2D& transform);

// What the two mesh modules share: their picture cut into a grid of square cells (columns and rows from the
// picture's size), steps taken while more than 16 ms are pending, and requests that a module without a grid (its
// picture did not load) ignores.
class CMeshEffectBase : public CEffectModule {
 public:
  static constexpr std::int32_t kStepMs = 16;

  CMeshEffectBase(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& image, std::int32_t cell, int fileId,
                  int loadLine)
      : CEffectModule(areaWidth, areaHeight), imagePath_(image), cell_(cell), fileId_(fileId), loadLine_(loadLine) {}

  // Loads the picture and, when it loaded, builds the grid.
  void Start() final;
  // Drops the grid and the picture.
  void Stop() final;
  void Update(std::int32_t ms) final;
  bool IsAnimated() const final { return true; }

  virtual void Step() = 0;

  std::int32_t GetColumns() const { return columns_; }
  std::int32_t GetRows() const { return rows_; }
  std::int32_t GetPending() const { return pending_; }

 protected:
  virtual void BuildGrid() = 0;
  virtual void ClearGrid() = 0;

  bool HasGrid() const { return columns_ > 0 && rows_ > 0; }
  const CPixelBuffer* GetImage() const { return image_.Get(); }
  void GetImageSize(int& width, int& height) const { image_.GetSize(width, height); }
  // Draws one cell with the textured quad of the image library (filtered when smoothing), the module's blend and
  // the alpha.
  void DrawCell(CPixelBuffer& target, const MeshCell& cell, const CRect* clip, int alpha, std::int32_t flags) const;

  std::int32_t columns_ = 0;
  std::int32_t rows_ = 0;

 private:
  CPath imagePath_;
  CEffectImage image_;
  std::int32_t cell_;
  int fileId_;
  int loadLine_;
  int blend_ = 1;
  bool smooth_ = false;
  std::int32_t pending_ = 0;
};
