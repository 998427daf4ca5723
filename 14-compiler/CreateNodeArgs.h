#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "05-script/CScriptValue.h"
#include "14-compiler/NamedArgs.h"

class CCompiledBlock;
class CImageNode;
class CNodeBase;
class CScriptCompiler;

// Where a new node stands and how it shows: origin, position, scale, opacity, angle and tempo. The defaults are
// the node's own and add no statement.
struct CNodePlacement {
  CScriptValue ox = MakeIntValue(0);
  CScriptValue oy = MakeIntValue(0);
  CScriptValue x = MakeIntValue(0);
  CScriptValue y = MakeIntValue(0);
  CScriptValue sx = MakePercentValue(100.0);
  CScriptValue sy = MakePercentValue(100.0);
  CScriptValue alpha = MakePercentValue(100.0);
  CScriptValue angle = MakeIntValue(0);
  float tempo = 100.0f;
};

// The value checks of a placement: x, y, sx, sy, angle, alpha, ox, oy in this order; each fault is the check's own.
void CheckNodePlacement(const CNodePlacement& placement);
// The statements on the node at target that set origin, position, scale, angle, opacity and tempo, each only when
// its value differs from the node's own default (only the int 0 counts as the default of origin, position and
// angle, only the percent 100 as that of scale and opacity).
void AppendNodePlacement(CCompiledBlock& block, const std::string& target, const CNodePlacement& placement);
// The hit-test mode of "None", "Rect", "Ellipse" or "Detail" (exact); 0 for any other word.
std::int32_t FindHitMode(const std::string& word);

// The fifteen arguments every 2D Create command reads first, with their defaults: the name the node is created
// under, its placement (origin, position, depth, scale, opacity, angle, tempo) and its flags.
struct CCreateNodeArgs : CNodePlacement {
  std::string name;
  std::int32_t z = 0;
  CScriptValue propagation = MakeBoolValue(true);
  CScriptValue follow = MakeBoolValue(true);
  std::string hit = "Detail";
  bool silent = false;

  // The common arguments in their order, then the command's own.
  std::vector<CNamedArg> With(std::initializer_list<CNamedArg> own);
};

// The picture arguments of an image node with their defaults: the file, blend mode, sampling, mirroring, the
// dynamic and static tints and the source rectangle.
struct CImageNodeArgs {
  CPath image;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  bool flipH = false;
  bool flipV = false;
  std::uint32_t dynamicColor = 0;
  std::int32_t dynamicBlend = 1;
  std::uint32_t staticColor = 0;
  std::int32_t staticBlend = 1;
  CScriptValue sourceX = MakePercentValue(0.0);
  CScriptValue sourceY = MakePercentValue(0.0);
  CScriptValue sourceW = MakePercentValue(100.0);
  CScriptValue sourceH = MakePercentValue(100.0);

  // The node made with the blend mode and sampling, given the file and the other settings.
  void ApplyTo(CImageNode& node) const;
};

// The outline arguments of a frame or outline node with their defaults, an opaque white rim 12 pixels thick along
// every edge: the shape-style and edge-part words as written, colour, thickness, blend mode, sampling, and whether
// the rim follows the node's size.
struct COutlineArgs {
  std::string shape = "Fade";
  std::uint32_t color = 0xFFFFFFFFu;
  std::int32_t thick = 12;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  std::string part = "All";
  bool adaptive = false;
};

// Checks the common values, gives the prototype the language level and the flags, appends the create statement
// (which takes the prototype), then the extra statements (moved out of extra), then the statements that set origin,
// position, scale, angle, opacity and tempo, each only when its value differs from the node's own default. Every
// failure is a fatal "Sintax Error".
void ApplyCommonNodeArgs(CScriptCompiler& compiler, CCompiledBlock& block, std::unique_ptr<CNodeBase> prototype,
                         const CCreateNodeArgs& args, CCompiledBlock* extra = nullptr);
