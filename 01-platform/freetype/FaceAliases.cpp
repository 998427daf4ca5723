/*
 * Maps Windows Japanese face names, in full-width and ASCII spelling, to IPA font families. The
 * lookup compares bytes exactly, so a name that differs in case or spacing is passed through
 * unchanged.
 */
#include "01-platform/freetype/FaceAliases.h"

namespace platform {

const std::vector<FaceAlias>& GetFaceAliases() {
  static const std::vector<FaceAlias> aliases = {
      {"ＭＳ ゴシック", "IPAGothic", true},     {"ＭＳ 明朝", "IPAMincho", true},
      {"ＭＳ Ｐゴシック", "IPAPGothic", false}, {"ＭＳ Ｐ明朝", "IPAPMincho", false},
      {"MS Gothic", "IPAGothic", true},         {"MS Mincho", "IPAMincho", true},
      {"MS PGothic", "IPAPGothic", false},      {"MS PMincho", "IPAPMincho", false},
  };
  return aliases;
}

std::string ResolveFaceFamily(std::string_view name) {
  for (const FaceAlias& alias : GetFaceAliases()) {
    if (alias.windowsName == name) {
      return std::string(alias.family);
    }
  }
  return std::string(name);
}

}  // namespace platform
