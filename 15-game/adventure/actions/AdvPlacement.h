#pragma once

#include <string>

#include "05-script/CScriptValue.h"

// Where a character or sprite stands as its command gave it: a position or "L", "C", "R", "Intact"; a position or
// "Intact"; the depth or "Intact"; origins or "Default". The defaults leave an object where it is.
struct CAdvPlacement {
  CScriptValue x = MakeStringValue("Intact");
  CScriptValue y = MakeStringValue("Intact");
  CScriptValue z = MakeStringValue("Intact");
  CScriptValue originX = MakeStringValue("Default");
  CScriptValue originY = MakeStringValue("Default");

  // "<x> <y> <z> <originX> <originY>".
  std::string Describe() const {
    return x.ToDebugString() + " " + y.ToDebugString() + " " + z.ToDebugString() + " " + originX.ToDebugString() + " " +
           originY.ToDebugString();
  }
};
