/*
 * Answers the Create commands' calls for placement checks and zero-time statements: the check
 * accepts whatever values it gets, while each factory ends in an internal error under its own line
 * code.
 */
#include "action/CreatePlacement.h"

#include "action/CAction.h"
#include "base/errors/ErrorReport.h"
#include "script/runtime/CScriptValue.h"

namespace {

// The file id is shared; the line codes 701 to 705 tell which factory raised the error.
constexpr int kFileId = 20557;
constexpr int kMoveLine = 701;
constexpr int kZoomLine = 702;
constexpr int kRotateLine = 703;
constexpr int kOpaqueLine = 704;
constexpr int kTempoLine = 705;

}  // namespace

void CheckCreatePlacement(const CScriptValue& /*x*/, const CScriptValue& /*y*/, const CScriptValue& /*sx*/,
                          const CScriptValue& /*sy*/, const CScriptValue& /*angle*/, const CScriptValue& /*alpha*/) {}

// The raise does not come back, so no action is returned to the caller.
std::unique_ptr<CAction> MakeCreateMove(const CScriptValue& /*x*/, const CScriptValue& /*y*/) {
  RaiseInternalError(kFileId, kMoveLine);
}

std::unique_ptr<CAction> MakeCreateZoom(const CScriptValue& /*sx*/, const CScriptValue& /*sy*/) {
  RaiseInternalError(kFileId, kZoomLine);
}

std::unique_ptr<CAction> MakeCreateRotate(const CScriptValue& /*angle*/) { RaiseInternalError(kFileId, kRotateLine); }

std::unique_ptr<CAction> MakeCreateOpaque(const CScriptValue& /*alpha*/) { RaiseInternalError(kFileId, kOpaqueLine); }

std::unique_ptr<CAction> MakeCreateTempo(double /*tempo*/) { RaiseInternalError(kFileId, kTempoLine); }
