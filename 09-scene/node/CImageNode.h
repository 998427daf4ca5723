#pragma once

#include <cstdint>
#include <memory>

#include "02-base/path/CPath.h"
#include "03-image/cache/ImageCache.h"
#include "09-scene/node/CImageNodeBase.h"

// The image node (CreateImage, type 1001): a picture file fetched through the image cache, optionally tinted once
// at load time with a static colour, loaded at once or on first draw, given back to the cache while its stage is
// suspended. A layered file (extension "psx") becomes a small tree of child nodes instead: one image node per
// picture layer and one plain node per folder. Screens may also hand it a picture they built (SetImage).
class CImageNode : public CImageNodeBase {
 public:
  static constexpr std::int32_t kTypeCode = 1001;

  CImageNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling);
  // The clone shares the path and tint but holds no picture until it is refreshed.
  CImageNode(const CImageNode& other);
  ~CImageNode() override;

  // (Re)acquires the picture: from the cache now, or only its size while loading is deferred; a layered file
  // builds the child tree. Always 0.
  std::int32_t Refresh() override;
  void Reset() override;
  // Gives the picture back, then stops the actions.
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  // A cached picture goes back to the cache while the node is suspended, and is fetched again on Resume.
  void Suspend() override;
  void Resume() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void OnEnter(std::int32_t arg) override;
  // A deferred picture is loaded here.
  CPixelBuffer* GetImage() override;
  void GetImageSize(std::int32_t* width, std::int32_t* height) override;

  // The node shows the buffer it is given and owns it.
  void SetImage(std::unique_ptr<CPixelBuffer> picture);
  // An owned blank picture of width x height; a picture that size which the node owns already is kept. A size that
  // cannot be made is a fatal "Graphic Error".
  void SetBlankImage(std::int32_t width, std::int32_t height);
  // Gives the picture back to the cache or deletes the owned one.
  void ReleaseImage();

  const CPath& GetFilePath() const { return path_; }
  void SetFilePath(const CPath& path) { path_ = path; }
  // The static tint (colour 0xAARRGGBB in a blend mode) laid over the picture once when it is loaded.
  void SetStaticTint(std::uint32_t colour, int mode) { tint_ = CImageTint{mode, colour}; }
  const CImageTint& GetStaticTint() const { return tint_; }
  bool IsFromCache() const { return fromCache_; }

 private:
  CPixelBuffer* LoadFromCache();
  // The layered file's layers and folders become child nodes.
  void BuildLayerTree();

  CPath path_;
  CImageTint tint_{1, 0};
  CPixelBuffer* image_ = nullptr;
  std::unique_ptr<CPixelBuffer> owned_;
  bool fromCache_ = false;
  bool refreshed_ = false;
  std::int32_t imageWidth_ = 0;
  std::int32_t imageHeight_ = 0;
};
