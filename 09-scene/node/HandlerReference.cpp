/*
 * Tells from a script type whether it refers to nodes, and walks the nodes behind such a value.
 * The type test and the walk switch over the same four kinds, so a kind added to one must be added
 * to the other. The three containers share one template, which gets each node through the same
 * helper as a single value.
 */
#include "09-scene/node/HandlerReference.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CDecorRef.h"
#include "05-script/CScriptList.h"
#include "05-script/CScriptSet.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"
#include "05-script/CScriptVector.h"

namespace {

constexpr int kHandlerReferenceFileId = 20611;

CNodeBase* HandlerReferenceNodeOf(const CScriptValue& value) {
  // A value that holds no decor gives null, which both callers skip.
  return value.GetDecor() != nullptr ? value.GetDecor()->GetNode() : nullptr;
}

// False when the visitor asked to stop.
template <class Elements>
bool VisitHandlerReferenceElements(const Elements& elements, int line, HandlerReferenceVisitor visitor, void* context) {
  for (const CScriptValue& element : elements) {
    if (element.GetKind() != kKindDecor) {
      RaiseInternalError(kHandlerReferenceFileId, line);
    }
    CNodeBase* node = HandlerReferenceNodeOf(element);
    if (node != nullptr && !visitor(node, context)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsHandlerReference(const CScriptType& type) {
  switch (type.GetKind()) {
    case kKindDecor:
      return true;
    case kKindVector:
    case kKindList:
    case kKindSet:
      // Only the direct element type counts: a list of lists of decor gives false.
      return type.GetElementType(0).GetKind() == kKindDecor;
    default:
      return false;
  }
}

void ForEachHandlerReference(HandlerReferenceVisitor visitor, const CScriptValue& value, void* context) {
  switch (value.GetKind()) {
    case kKindDecor:
      if (CNodeBase* node = HandlerReferenceNodeOf(value)) {
        visitor(node, context);
      }
      return;
    case kKindVector:
      // The number goes only into the error report, where it tells which container kind held the
      // wrong element.
      VisitHandlerReferenceElements(value.GetVector()->Elements(), 59, visitor, context);
      return;
    case kKindList:
      VisitHandlerReferenceElements(value.GetList()->Elements(), 77, visitor, context);
      return;
    case kKindSet:
      VisitHandlerReferenceElements(value.GetSet()->GetElements(), 96, visitor, context);
      return;
    default:
      RaiseInternalError(kHandlerReferenceFileId, 106);
  }
}
