#pragma once

// Runs one reading step of a fuzz target whose damaged input may end in a terminating box (the box, then
// CException_Abort), so that the target's next step still runs with the box reports armed again.
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"

template <typename Step>
void Guarded(Step step) {
  try {
    step();
  } catch (const CException&) {
  }
  ResetErrorReportsForTest();
}
