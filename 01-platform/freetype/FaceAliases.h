#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The Windows Japanese faces that games name, and the installed faces that stand in for them.
struct FaceAlias {
  std::string_view windowsName;  // UTF-8
  std::string_view family;       // fontconfig family
  bool fixedPitch;
};

const std::vector<FaceAlias>& GetFaceAliases();

// The family to ask fontconfig for: the stand-in of an aliased Windows face, else the name itself (UTF-8, no "@").
std::string ResolveFaceFamily(std::string_view name);

}  // namespace platform
