/*
 * Turns an effect name and its script command into a ready-made module. FindEffectKind looks the
 * name up in the table held by Kinds and hands back a factory; calling that factory reads the
 * arguments, checks them and builds the module for the node's area. Kinds that need just a picture
 * share WithImage, those without arguments share AreaOnly, and the falling and colour map kinds
 * have factories of their own. Pictures and maps named by a script are resolved against the
 * script's folder.
 */
#include "09-scene/node/effect/EffectKinds.h"

#include <map>
#include <string>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/PathText.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/blend/BlendMode.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/node/CEffectNode.h"
#include "09-scene/node/effect/CBubbleEffect.h"
#include "09-scene/node/effect/CColorMapEffect.h"
#include "09-scene/node/effect/CFallEffect.h"
#include "09-scene/node/effect/CFloatBubbleEffect.h"
#include "09-scene/node/effect/CLookUpRainEffect.h"
#include "09-scene/node/effect/CNoiseEffect.h"
#include "09-scene/node/effect/CPixelFilterEffect.h"
#include "09-scene/node/effect/CRainEffect.h"
#include "09-scene/node/effect/CStrainEffect.h"
#include "09-scene/node/effect/CSwarmBubbleEffect.h"
#include "09-scene/node/effect/CWarpEffect.h"
#include "09-scene/node/effect/CWaterEffect.h"

namespace {

// Errors raised here are reported under the effect node's id; the number passed beside it differs
// from check to check, so it tells which one failed.
constexpr int kEffectKindsFileId = CEffectNode::kFileId;
// Scripts older than this get each kind's standard picture when they name none.
constexpr std::int32_t kStandardPictureLevel = 600;

// The picture argument of a kind: its standard picture under the base folder for old scripts, none otherwise; an
// empty result is an internal error at the kind's line. The path is taken relative to the script's folder.
CPath ImageArgument(const CEffectNode& node, const CScriptCommand& effect, const char* standard, int emptyLine) {
  // At level 500 a Snow command without a picture gets the standard one, while at level 600 the
  // name stays empty and error 361 is raised. Kinds that pass null for the standard picture, such
  // as Water, need a name at every level.
  std::string image;
  if (standard != nullptr && node.GetLanguageLevel() < kStandardPictureLevel) {
    image = GetBaseDirectory() + standard;
  }
  // Has to come after the standard name is set, so that a picture named by the script replaces it.
  effect.GetArgs({CArgEntry::String("image", image)});
  if (image.empty()) {
    RaiseInternalError(kEffectKindsFileId, emptyLine);
  }
  return CPath(CombinePath(node.GetScriptFolder(), image));
}

// Shift-JIS names of the warp pictures.
constexpr const char kCloudSea[] = "General/Effect/\x89\x5F\x8A\x43.bmp";
// Byte escapes keep the names independent of the encoding this source is saved in. A hex escape
// runs on through any hex digits after it, so the character that follows must not be one; the dot
// ends it here.
constexpr const char kStarrySky[] = "General/Effect/\x90\xAF\x8B\xF3.bmp";
constexpr const char kGround[] = "General/Effect/\x92\x6E\x96\xCA.bmp";

// Fits any module whose constructor takes width, height and picture path. The line argument is the
// error number raised when no picture results.
template <class Module>
std::unique_ptr<CEffectModule> WithImage(CEffectNode& node, const CScriptCommand& effect, const char* standard,
                                         int line) {
  return std::make_unique<Module>(node.GetAreaWidth(), node.GetAreaHeight(),
                                  ImageArgument(node, effect, standard, line));
}

// Has the signature of EffectFactory, so an instance goes into the table directly; the command's
// arguments are not read.
template <class Module>
std::unique_ptr<CEffectModule> AreaOnly(CEffectNode& node, const CScriptCommand& /*effect*/) {
  return std::make_unique<Module>(node.GetAreaWidth(), node.GetAreaHeight());
}

// Snow is the falling effect with fixed settings: the script can choose only the picture. Unlike
// MakeFall it does not set sizeFactor, which keeps the value CFallSettings gives it.
std::unique_ptr<CEffectModule> MakeSnow(CEffectNode& node, const CScriptCommand& effect) {
  auto module = std::make_unique<CFallEffect>(node.GetAreaWidth(), node.GetAreaHeight());
  CFallSettings& s = module->Settings();
  s.image = ImageArgument(node, effect, "General/Effect/Snow.bmp", 361);
  s.w = 64;
  s.h = 64;
  s.interval = 100;
  s.speed = 48;
  s.accel = 0;
  s.nums = 128;
  // Already a factor, not a percentage: the same size as sx = 50 in a Fall command.
  s.sx = 0.5;
  s.sy = 0.5;
  s.spread = 31;
  s.slide = 0;
  s.smooth = false;
  s.blend = kBlendAdd;
  s.rotateDirective = false;
  s.angle = 0.0;
  return module;
}

// Reads the arguments into locals that hold the defaults, checks them, and only then creates the
// module and copies them into its settings. The defaults of w, h and image fail the checks, so a
// script has to give all three.
std::unique_ptr<CEffectModule> MakeFall(CEffectNode& node, const CScriptCommand& effect) {
  std::string image;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::int32_t interval = 100;
  std::int32_t spread = 64;
  std::int32_t speed = 100;
  std::int32_t accel = 0;
  std::int32_t nums = 128;
  float sx = 100.0f;
  float sy = 100.0f;
  std::string blend = "Normal";
  std::string sampling = "Nearest";
  bool rotate = false;
  CScriptValue angle = MakeIntValue(0);
  std::int32_t slide = 0;
  effect.GetArgs({CArgEntry::String("image", image), CArgEntry::Int("w", w), CArgEntry::Int("h", h),
                  CArgEntry::Int("interval", interval), CArgEntry::Int("spread", spread),
                  CArgEntry::Int("speed", speed), CArgEntry::Int("accel", accel), CArgEntry::Int("nums", nums),
                  CArgEntry::Percent("sx", sx), CArgEntry::Percent("sy", sy), CArgEntry::String("blend", blend),
                  CArgEntry::String("sampling", sampling), CArgEntry::Bool("rotate_directive", rotate),
                  CArgEntry::Value("angle", angle), CArgEntry::Int("slide", slide)});
  // The comparison is exact, so scripts must write "BieLinear" in just this spelling; it selects
  // smooth drawing below.
  if (sampling != "BieLinear" && sampling != "Nearest") {
    RaiseInternalError(kEffectKindsFileId, 562);
  }
  if (w < 1) {
    RaiseInternalError(kEffectKindsFileId, 566);
  }
  if (h < 1) {
    RaiseInternalError(kEffectKindsFileId, 568);
  }
  // Must precede the lookup, which finds a blend mode by its registered name. A name it does not
  // know comes back as kBlendNone and is refused.
  RegisterBlendModes();
  const int blendId = GetBlendModeId(blend);
  if (blendId == kBlendNone) {
    RaiseInternalError(kEffectKindsFileId, 572);
  }
  if (image.empty()) {
    RaiseInternalError(kEffectKindsFileId, 575);
  }
  auto module = std::make_unique<CFallEffect>(node.GetAreaWidth(), node.GetAreaHeight());
  CFallSettings& s = module->Settings();
  s.image = CPath(CombinePath(node.GetScriptFolder(), image));
  s.w = w;
  s.h = h;
  s.interval = interval;
  s.speed = speed;
  s.accel = accel;
  s.nums = nums;
  // Percent to factor: the default 100 becomes 1.0.
  s.sx = sx * 0.01;
  s.sy = sy * 0.01;
  s.spread = spread;
  s.slide = slide;
  s.smooth = sampling == "BieLinear";
  s.blend = blendId;
  s.rotateDirective = rotate;
  // The angle is taken as an untyped value so that a script may write an integer or a float; a
  // value of another kind counts as 0.
  s.angle = angle.GetKind() == kKindFloat ? angle.GetFloat() : angle.GetKind() == kKindInt ? angle.GetInt() : 0.0;
  s.sizeFactor = 1.0;
  return module;
}

std::unique_ptr<CEffectModule> MakeColorMap(CEffectNode& node, const CScriptCommand& effect) {
  std::string map;
  std::int32_t r = 77;
  std::int32_t g = 28;
  std::int32_t b = 151;
  float alpha = 100.0f;
  effect.GetArgs({CArgEntry::String("map", map), CArgEntry::Int("r", r), CArgEntry::Int("g", g), CArgEntry::Int("b", b),
                  CArgEntry::Percent("alpha", alpha)});
  if (map.empty()) {
    RaiseInternalError(kEffectKindsFileId, 676);
  }
  // The defaults add up to 77 + 28 + 151 = 256. A script that changes one weight must adjust the
  // others: r = 100 alone gives 279 and is refused. The 64-bit sum keeps huge values from
  // overflowing.
  if (std::int64_t{r} + g + b != 256) {
    RaiseInternalError(kEffectKindsFileId, 678);
  }
  return std::make_unique<CColorMapEffect>(node.GetAreaWidth(), node.GetAreaHeight(),
                                           CPath(CombinePath(node.GetScriptFolder(), map)), r, g, b, alpha * 0.01);
}

const std::map<std::string, EffectFactory, std::less<>>& Kinds() {
  // Built once, on the first call, and constant afterwards, so references to it stay valid. The
  // transparent std::less<> lets find take a string_view without making a std::string. The lambdas
  // capture nothing, which is what allows them to convert to plain function pointers.
  static const std::map<std::string, EffectFactory, std::less<>> kinds = {
      {"Snow", &MakeSnow},
      {"Bubble",
       [](CEffectNode& n, const CScriptCommand& e) {
         return WithImage<CBubbleEffect>(n, e, "General/Effect/Bubble.bmp", 427);
       }},
      {"FloatBubble",
       [](CEffectNode& n, const CScriptCommand& e) {
         return WithImage<CFloatBubbleEffect>(n, e, "General/Effect/Light_Blue.bmp", 444);
       }},
      {"SwarmBubble",
       [](CEffectNode& n, const CScriptCommand& e) {
         return WithImage<CSwarmBubbleEffect>(n, e, "General/Effect/Light_Blue.bmp", 461);
       }},
      {"Rain", &AreaOnly<CRainEffect>},
      {"LookUpRain", &AreaOnly<CLookUpRainEffect>},
      {"LightNoise",
       [](CEffectNode& n, const CScriptCommand& e) -> std::unique_ptr<CEffectModule> {
         // The lambda names its return type because make_unique yields a pointer to CNoiseEffect,
         // and without it the lambda would not convert to EffectFactory. The last argument is all
         // that sets LightNoise apart from DarkNoise, besides the error number.
         return std::make_unique<CNoiseEffect>(n.GetAreaWidth(), n.GetAreaHeight(),
                                               ImageArgument(n, e, "General/Effect/Noise.bmp", 494), true);
       }},
      {"DarkNoise",
       [](CEffectNode& n, const CScriptCommand& e) -> std::unique_ptr<CEffectModule> {
         return std::make_unique<CNoiseEffect>(n.GetAreaWidth(), n.GetAreaHeight(),
                                               ImageArgument(n, e, "General/Effect/Noise.bmp", 511), false);
       }},
      {"Fall", &MakeFall},
      {"Water", [](CEffectNode& n, const CScriptCommand& e) { return WithImage<CWaterEffect>(n, e, nullptr, 606); }},
      {"Strain", [](CEffectNode& n, const CScriptCommand& e) { return WithImage<CStrainEffect>(n, e, nullptr, 621); }},
      {"TVRaster", &AreaOnly<CTVRasterEffect>},
      {"Posterization", &AreaOnly<CPosterizationEffect>},
      {"Negative", &AreaOnly<CNegativeEffect>},
      {"Monochrome", &AreaOnly<CMonochromeEffect>},
      {"ColorMap", &MakeColorMap},
      {"Tunnel",
       [](CEffectNode& n, const CScriptCommand& e) { return WithImage<CTunnelEffect>(n, e, kCloudSea, 696); }},
      {"Sphere",
       [](CEffectNode& n, const CScriptCommand& e) { return WithImage<CSphereEffect>(n, e, kStarrySky, 713); }},
      {"Landscape",
       [](CEffectNode& n, const CScriptCommand& e) { return WithImage<CLandscapeEffect>(n, e, kGround, 730); }},
  };
  return kinds;
}

}  // namespace

EffectFactory FindEffectKind(std::string_view name) {
  const auto& kinds = Kinds();
  const auto found = kinds.find(name);
  // Callers must test for null before calling the result. Upper and lower case differ, so "snow"
  // finds nothing.
  return found != kinds.end() ? found->second : nullptr;
}
