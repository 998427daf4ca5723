#pragma once

#include <cstdint>
#include <vector>

#include "09-scene/node/effect/CMeshEffectBase.h"

// "Strain": the picture drawn through a grid of 16 x 16-pixel cells whose corners move on the screen. Each grid
// point sums the displacements of the springs and forces attached to it, weighted by distance. "AddSpring" attaches
// a damped spring around a point, "AddForce" a fixed displacement, "AddSpeed" pushes every spring.
class CStrainEffect final : public CMeshEffectBase {
 public:
  static constexpr int kFileId = 20532;
  static constexpr int kLoadLine = 81;
  static constexpr std::int32_t kCell = 16;

  enum WeightKind : std::int32_t { kForce = 0, kSpring = 1 };

  struct Weight {
    std::int32_t kind = kForce;
    std::int32_t index = 0;  // into the forces or the springs, by kind
    double weight = 0.0;
  };
  struct Force {
    std::int32_t range = 0;
    double dx = 0.0;
    double dy = 0.0;
  };
  struct Spring {
    std::int32_t range = 0;
    double contraction = 0.1;
    double friction = 0.1;
    double dx = 0.0;
    double dy = 0.0;
    double vx = 0.0;
    double vy = 0.0;
  };

  CStrainEffect(std::int32_t areaWidth, std::int32_t areaHeight, const CPath& image)
      : CMeshEffectBase(areaWidth, areaHeight, image, kCell, kFileId, kLoadLine) {}

  void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) override;
  // "AddForce", "AddSpring", "AddSpeed"; ignored without a grid (the picture did not load).
  void Request(const CScriptCommand& command) override;

  void Step() override;
  void AddForce(std::int32_t x, std::int32_t y, std::int32_t range, double dx, double dy);
  void AddSpring(std::int32_t x, std::int32_t y, std::int32_t range, double contraction, double friction);
  void AddSpeed(std::int32_t x, std::int32_t y);

  const std::vector<Weight>& GetWeights(std::int32_t row, std::int32_t column) const;
  const std::vector<Spring>& GetSprings() const { return springs_; }
  const std::vector<Force>& GetForces() const { return forces_; }
  // The sum of the weighted displacements at a grid point: springs move it by their displacement, forces by theirs.
  void GetDisplacement(std::int32_t row, std::int32_t column, double& x, double& y) const;

 protected:
  void BuildGrid() override;
  // Forces and springs go with the grid.
  void ClearGrid() override;

 private:
  void Attach(WeightKind kind, std::int32_t index, std::int32_t range, std::int32_t x, std::int32_t y);

  std::vector<std::vector<Weight>> grid_;
  std::vector<Force> forces_;
  std::vector<Spring> springs_;
};
