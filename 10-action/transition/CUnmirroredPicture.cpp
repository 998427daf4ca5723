/*
 * Hands out a picture as it shows, making a mirrored copy only when a flip is set and reusing it
 * while the recorded origin still matches.
 */
#include "10-action/transition/CUnmirroredPicture.h"

#include "10-action/ShownPictureCopy.h"

const CPixelBuffer& CUnmirroredPicture::Get(const CShownPicture& shown, CRect& source) {
  if (!shown.flipH && !shown.flipV) {
    Release();
    source = shown.source;
    return shown.picture;
  }
  const CPixelBuffer& picture = shown.picture;
  // An empty source stands for the whole picture; resolving it first lets both spellings match the
  // same copy.
  const CRect whole = shown.source.IsEmpty() ? picture.GetBounds() : shown.source;
  const bool same = held_ && &picture == picture_ && picture.GetPixels() == pixels_ && picture.GetWidth() == width_ &&
                    picture.GetHeight() == height_ && picture.HasAlpha() == alpha_ && whole == source_ &&
                    shown.flipH == flipH_ && shown.flipV == flipV_;
  if (!same) {
    // Cleared before copying, so that a failed copy is tried again at the next call.
    held_ = false;
    if (!CopyShownPicture(CShownPicture{picture, whole, shown.flipH, shown.flipV}, copy_)) {
      source = CRect{};
      return picture;
    }
    held_ = true;
    picture_ = &picture;
    pixels_ = picture.GetPixels();
    width_ = picture.GetWidth();
    height_ = picture.GetHeight();
    alpha_ = picture.HasAlpha();
    source_ = whole;
    flipH_ = shown.flipH;
    flipV_ = shown.flipV;
  }
  source = copy_.GetBounds();
  return copy_;
}

// The buffer stays allocated here, unlike in Release.
void CUnmirroredPicture::Forget() { held_ = false; }

void CUnmirroredPicture::Release() {
  held_ = false;
  copy_.Destroy();
}
