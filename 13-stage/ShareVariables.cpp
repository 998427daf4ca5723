/*
 * Keeps one unowned global pointer; whoever installs a store keeps it alive until replaced.
 */
#include "13-stage/ShareVariables.h"

namespace {
IShareVariables* installed = nullptr;
}  // namespace

IShareVariables* GetShareVariables() { return installed; }

IShareVariables* SetShareVariables(IShareVariables* store) {
  IShareVariables* previous = installed;
  installed = store;
  return previous;
}
