/*
 * Turns the arguments shared by the 3D create commands into a configured prototype node and its
 * create statement. A command calls With to bind the shared fields together with its own
 * arguments, parses them, builds its node, and hands it to Apply3DCommonNodeArgs. Position, scale,
 * rotation and opacity are written straight onto the prototype, so one create statement carries
 * them all, whereas the 2D commands append separate placement statements.
 */
#include "14-compiler/Create3DNodeArgs.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/MathConstants.h"
#include "09-scene/node/CNodeBase.h"
#include "10-action/lifecycle/NodeTreeActions.h"
#include "12-nodes3d/C3DNodeSide.h"
#include "13-stage/CCompiledBlock.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"

namespace {

constexpr int kSortLine = 677;
constexpr int kHitLine = 689;

}  // namespace

// The descriptors write into this object's fields, so it must not be moved or destroyed before
// parsing is done.
std::vector<CNamedArg> C3DCreateArgs::With(std::initializer_list<CNamedArg> own) {
  std::vector<CNamedArg> args{
      CNamedArg::NodeName("name", name), CNamedArg::Float("x", x),           CNamedArg::Float("y", y),
      CNamedArg::Float("z", z),          CNamedArg::Percent("sx", sx),       CNamedArg::Percent("sy", sy),
      CNamedArg::Percent("sz", sz),      CNamedArg::Float("rx", rx),         CNamedArg::Float("ry", ry),
      CNamedArg::Float("rz", rz),        CNamedArg::Percent("alpha", alpha), CNamedArg::Any("sort", sort),
      CNamedArg::String("hit", hit),     CNamedArg::Bool("silent", silent),
  };
  args.insert(args.end(), own.begin(), own.end());
  return args;
}

void Apply3DCommonNodeArgs(CScriptCompiler& compiler, CCompiledBlock& block, std::unique_ptr<CNodeBase> prototype,
                           const C3DCreateArgs& args) {
  bool sortOn = false;
  std::int32_t sortKey = 0;
  // A bool only switches sorting and leaves the key at 0; an int switches it on and is the key. So
  // true gives key 0, 5 gives key 5, and the int 0 still turns sorting on, unlike false.
  switch (args.sort.GetKind()) {
    case kKindBool:
      sortOn = args.sort.GetBool();
      break;
    case kKindInt:
      sortOn = true;
      sortKey = args.sort.GetInt();
      break;
    default:
      RaiseSintaxError(kCreateFileId, kSortLine);
  }
  std::int32_t hit = 0;
  if (args.hit == "None") {
    hit = C3DNodeSide::kHit3DNone;
  } else if (args.hit == "Normal") {
    hit = C3DNodeSide::kHit3DNormal;
  } else if (args.hit == "Detail") {
    hit = C3DNodeSide::kHit3DDetail;
  } else {
    RaiseSintaxError(kCreateFileId, kHitLine);
  }
  // Sort and hit are checked first and the 3D side last, all before the prototype is changed. A
  // node without a 3D side is an internal error, not a script mistake.
  C3DNodeSide* side = Get3DSide(*prototype);
  if (side == nullptr) {
    RaiseInternalError(kCreateFileId, kHitLine);
  }
  // Percents become factors: alpha 50 gives 0.5, and the default scale of 100 gives 1.0.
  prototype->SetOpacity(static_cast<double>(args.alpha) * 0.01);
  side->SetPosition(CVector3(args.x, args.y, args.z));
  side->SetScale(CVector3(static_cast<double>(args.sx) * 0.01, static_cast<double>(args.sy) * 0.01,
                          static_cast<double>(args.sz) * 0.01));
  // Scripts write degrees and the node takes radians, so 180 becomes pi.
  side->SetRotation(CVector3(args.rx * math::kDegreesToRadians, args.ry * math::kDegreesToRadians,
                             args.rz * math::kDegreesToRadians));
  side->SetSortFlag(sortOn);
  side->SetSortKey(sortKey);
  side->Set3DHitMode(hit);
  prototype->SetSilent(args.silent);
  prototype->SetLanguageLevel(compiler.GetLevel());
  // The prototype moves into the statement here, so this must stay last; side points into that
  // same node.
  block.AppendStatement(std::make_unique<CCreateAction>(args.name, std::move(prototype)));
}
