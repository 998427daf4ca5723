#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"

class CPixelBuffer;
class CScriptCommand;
class CTransform2D;

// What an effect node runs: one animated or filtering effect over the node's area (area width x height pixels in
// node space). The node builds the module, hands it its parameter command (Configure), starts it once, then every
// frame gives it the elapsed time (Update), prepares it and lets it draw; requests sent to the node reach it
// unchanged. Stop frees what Start took; the node destroys the module after it.
//
// Shared rules of the modules: particle modules step in whole 16 ms steps (a remainder waits for the next frame),
// positions in 24.8 fixed point are drawn at their value >> 8; random numbers come from the program's 15-bit
// run-time generator (RuntimeRand), so a seeded generator gives the same picture every run. A module whose picture
// cannot be loaded reports it once and then draws nothing.
class CEffectModule {
 public:
  CEffectModule(std::int32_t areaWidth, std::int32_t areaHeight) : areaWidth_(areaWidth), areaHeight_(areaHeight) {}
  virtual ~CEffectModule() = default;
  CEffectModule(const CEffectModule&) = delete;
  CEffectModule& operator=(const CEffectModule&) = delete;

  virtual void Start() = 0;
  virtual void Stop() = 0;
  // Once per drawn frame, before Draw.
  virtual void PrepareDraw() {}
  virtual void Update(std::int32_t ms) = 0;
  // transform: node space to the target; clip: the node's area on the target cut to the caller's clip (null:
  // none); flags: the draw kind handed on to the image library.
  virtual void Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) = 0;
  // True when the picture changes with time.
  virtual bool IsAnimated() const = 0;
  virtual void Request(const CScriptCommand& /*command*/) {}
  virtual void Configure(const CScriptCommand& /*parameters*/) {}

  std::int32_t GetAreaWidth() const { return areaWidth_; }
  std::int32_t GetAreaHeight() const { return areaHeight_; }

 protected:
  std::int32_t areaWidth_;
  std::int32_t areaHeight_;
};
