#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "01-platform/FontSystem.h"

namespace platform {

// The desktop's fonts: faces found by fontconfig (Windows Japanese face names through the alias table first, then
// the name itself, always with ":lang=ja" so that a face without Japanese characters is not chosen) and drawn by
// FreeType without antialiasing. Sizes follow the cell rule: the cell height (ascent + descent) is the requested
// height, ascent = round(ascender x height / (ascender - descender)), descent = height - ascent. "@" faces take
// their vertical forms from the face's "vert" substitutions. Faces, sizes and rendered glyphs are kept for the run.
class CFreeTypeFontSystem : public IFontSystem {
 public:
  CFreeTypeFontSystem();
  ~CFreeTypeFontSystem() override;
  CFreeTypeFontSystem(const CFreeTypeFontSystem&) = delete;
  CFreeTypeFontSystem& operator=(const CFreeTypeFontSystem&) = delete;

  std::unique_ptr<IFont> CreateFont(const FontRequest& wanted) override;
  std::vector<FontFaceInfo> EnumerateFaces() override;

  // The family of the installed face that a face name (Shift-JIS, "@" allowed) is drawn with (UTF-8); empty when
  // none can be opened.
  std::string ResolveFamily(std::string_view face);

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
