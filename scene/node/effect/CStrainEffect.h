#pragma once

#include <cstdint>
#include <vector>

#include "base/path/CPath.h"
#include "scene/node/effect/CEffectModule.h"
#include "scene/node/effect/EffectSupport.h"

// "Strain": the picture drawn through a grid of 16 x 16-pixel cells whose corners move on the screen. Each grid
// point sums the displacements of the springs and forces attached to it, weighted by distance. "AddSpring" attaches
// a damped spring around a point, "AddForce" a fixed displacement, "AddSpeed" pushes every spring.
class CStrainEffect final : public CEffectModule {
 public:
  static constexpr int kFileId = 20532;
  static constexpr int kLoadLine = 81;
  static constexpr std::int32_t kStepMs = 16;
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
      : CEffectModule(areaWidth, areaHeight), imagePath_(image) {}

  void Start() override;
  void Stop() override;
  // Steps while more than 16 ms are pending.
  void Update(std::int32_t ms) override;
  void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) override;
  bool IsAnimated() const override { return true; }
  // "AddForce", "AddSpring", "AddSpeed"; ignored without a grid (the picture did not load).
  void Request(const CScriptCommand& command) override;

  void Step();
  void AddForce(std::int32_t x, std::int32_t y, std::int32_t range, double dx, double dy);
  void AddSpring(std::int32_t x, std::int32_t y, std::int32_t range, double contraction, double friction);
  void AddSpeed(std::int32_t x, std::int32_t y);

  std::int32_t GetColumns() const { return columns_; }
  std::int32_t GetRows() const { return rows_; }
  std::int32_t GetPending() const { return pending_; }
  const std::vector<Weight>& GetWeights(std::int32_t row, std::int32_t column) const;
  const std::vector<Spring>& GetSprings() const { return springs_; }
  const std::vector<Force>& GetForces() const { return forces_; }
  // The sum of the weighted displacements at a grid point: springs move it by their displacement, forces by theirs.
  void GetDisplacement(std::int32_t row, std::int32_t column, double& x, double& y) const;

 private:
  bool HasGrid() const { return columns_ > 0 && rows_ > 0; }
  void Attach(WeightKind kind, std::int32_t index, std::int32_t range, std::int32_t x, std::int32_t y);

  CPath imagePath_;
  CEffectImage image_;
  int blend_ = 1;
  bool smooth_ = false;
  std::int32_t pending_ = 0;
  std::int32_t columns_ = 0;
  std::int32_t rows_ = 0;
  std::vector<std::vector<Weight>> grid_;
  std::vector<Force> forces_;
  std::vector<Spring> springs_;
};
