#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "01-platform/FontSystem.h"

namespace platform {

// The font of runs without a desktop and of every layout test: each character is a box. A cell of height h has
// the ascent (7h + 4) / 8; one-byte characters advance h / 2 (or the requested width), two-byte characters twice
// that. The ink is the outline of the advance x h box inset by one pixel; spaces (0x20 and the full-width 0x8140)
// have none; the long vowel mark 0x815B is a bar across the box, standing upright in its vertical form. Every face
// name gives the same glyphs.
class CBoxFontSystem : public IFontSystem {
 public:
  std::unique_ptr<IFont> CreateFont(const FontRequest& wanted) override;
  // "ＭＳ ゴシック" and "ＭＳ 明朝" (fixed pitch), "ＭＳ Ｐゴシック" and "ＭＳ Ｐ明朝", each also with "@".
  std::vector<FontFaceInfo> EnumerateFaces() override;

  // Tests play a face that cannot be made (CreateFont gives null for it).
  void RefuseFace(const std::string& face) { refused_.insert(face); }

 private:
  std::set<std::string> refused_;
};

}  // namespace platform
