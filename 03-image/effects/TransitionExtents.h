#pragma once

#include "02-base/math/CRect.h"

// The rectangle a transition frame may touch, relative to the moved image's own rectangle (0, 0, w, h), for a
// progress p in 0..1. The redraw machinery adds it to the region it repaints; transitions that stay inside the image
// have no extent function. The transition table of the actions says which transition uses which.
using TransitionExtentFunction = void (*)(CRect& out, int w, int h, double p);

void ExtentTurnH(CRect& out, int w, int h, double p);
void ExtentTurnV(CRect& out, int w, int h, double p);
void ExtentShakeHLine(CRect& out, int w, int h, double p);
void ExtentShakeVLine(CRect& out, int w, int h, double p);
void ExtentShakeRect(CRect& out, int w, int h, double p);
void ExtentScratchV(CRect& out, int w, int h, double p);
void ExtentScratchH(CRect& out, int w, int h, double p);
void ExtentFatH(CRect& out, int w, int h, double p);
void ExtentFatV(CRect& out, int w, int h, double p);
void ExtentSame(CRect& out, int w, int h, double p);
void ExtentWave(CRect& out, int w, int h, double p);
// The pulls reach to the edge of the 16-bit coordinate range on the side the image is pulled toward. At p = 1 the
// right, down and up pulls add nothing (an empty rectangle); the left pull has no such end.
void ExtentTensileLeft(CRect& out, int w, int h, double p);
void ExtentTensileRight(CRect& out, int w, int h, double p);
void ExtentTensileDown(CRect& out, int w, int h, double p);
void ExtentTensileUp(CRect& out, int w, int h, double p);
