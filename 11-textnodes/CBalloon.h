#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/math/CRandom.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "06-text/balloon/shape/BalloonRegionBuilder.h"
#include "09-scene/node/CActionSlot.h"
#include "09-scene/node/CDrawableNode.h"

class CText;

// The balloon node (type 1006): a text inside a speech or thought balloon. It keeps a text template that is never
// drawn; at its layout it clones the template into its child "Text", lays the child out without a box, sizes itself
// around the text by its shape's size class and moves the child into place, then builds its outline (the shape's
// region) and its body picture. It draws only the body; the text child types, reports to the back log and gives
// its end point as any message text, and is shown when the balloon starts or ends its entrance (text timing) and
// hidden when its exit has ended.
class CBalloon : public CDrawableNode {
 public:
  static constexpr std::int32_t kTypeCode = 1006;

  // Fixed at creation and copied by Clone.
  struct Settings {
    CScriptCommand shape;  // the shape's name with its named parameters
    std::int32_t fixedWidth = 0;
    std::int32_t fixedHeight = 0;
    bool autoWidth = false;
    bool autoHeight = false;
    bool tail = false;
    std::int32_t tailAngle = 0;
    std::int32_t tailMargin = 18;
    std::int32_t rimEffect = 3;
    std::uint32_t bodyColor = 0xF5FFFFFF;
    std::uint32_t rimColor = 0xFF000000;
    bool seedGiven = false;
    std::int32_t seed = 0;
    std::int32_t textTiming = 2;
    std::int32_t padLeft = 0;
    std::int32_t padRight = 0;
    std::int32_t padTop = 0;
    std::int32_t padBottom = 0;
  };

  // The fixed size (used where the auto flag is clear; negative is a fatal "Internal Error"), the shape with its
  // named parameters, the tail, the mark-up text of the template, the rim effect and colours, the drawing modes,
  // the text timing and an optional fixed seed.
  CBalloon(std::int32_t depth, std::int32_t width, std::int32_t height, const CScriptCommand& shape, bool tail,
           std::int32_t tailAngle, std::string text, std::int32_t rimEffect, std::uint32_t bodyColor,
           std::uint32_t rimColor, int blendMode, std::uint8_t sampling, std::int32_t textTiming, bool seedGiven,
           std::int32_t seed);
  // The settings and the template; size, regions, picture and draw effect stay empty, and the copy lays itself out
  // again at its first Reset.
  CBalloon(const CBalloon& other);
  ~CBalloon() override;

  const Settings& GetSettings() const { return settings_; }
  void SetPadding(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom);
  void SetAutoSize(bool autoWidth, bool autoHeight);
  // The text template: every text setting of the balloon's text.
  CText& GetTemplate() { return *template_; }
  const CText& GetTemplate() const { return *template_; }
  // The child "Text" when it is a text node, else null.
  CText* FindTextChild();

  std::int32_t GetShapeId() const { return shapeId_; }
  std::int32_t GetSeed() const { return seed_; }
  std::int32_t GetBalloonWidth() const { return width_; }
  std::int32_t GetBalloonHeight() const { return height_; }
  const CBalloonRegions& GetRegions() const { return regions_; }
  const CPixelBuffer* GetPicture() const { return picture_.IsCreated() ? &picture_ : nullptr; }
  bool IsPictureBuilt() const { return pictureBuilt_; }

  // ---- Node operations. ----
  std::int32_t Refresh() override;
  void Reset() override;
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  void Prepare(const CTransform2D& parentMatrix) override;
  void AddAction(CAction* action) override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetDrawRect(CRect* rect) override;
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  bool IsActing(std::int32_t kind) override;
  bool TestActionFlag(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  void OnEnter(std::int32_t ms) override;
  void OnEntered(std::int32_t ms) override;
  void OnExited() override;
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  void UpdateActions(std::uint32_t ms) override;
  void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) override;

 private:
  void Layout();
  void BuildPicture();
  void ReleaseBody();
  // Shows the hidden text child and starts its typing with ms already due.
  void ShowText(std::int32_t ms);

  Settings settings_;
  std::unique_ptr<CText> template_;

  // Run-time state.
  bool laidOut_ = false;
  bool pictureBuilt_ = false;
  std::int32_t shapeId_ = 0;
  std::int32_t seed_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  CPixelBuffer picture_;
  CBalloonRegions regions_;
  CRandom random_;
  CDrawEffectSlot effect_;
};
