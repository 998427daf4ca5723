/*
 * Declares the effects as free functions of one signature, so that a plain TransitionFunc pointer
 * can select, store and compare them. The table in TransitionTable.cpp pairs each with a name, a
 * redraw class and, for some, an extent function and a reach. The pointer is also the key for
 * looking those up, so a function declared here without a table row cannot be found by name and
 * gets the lookup defaults. The caller hands over the context that does the drawing and a request
 * that carries the progress.
 */
#pragma once

#include "10-action/transition/CTransitionContext.h"

// A transition draws a node's picture (or its fill) partly, cut, stretched or displaced for a progress x in 0..1:
// at 0 the picture unchanged, then wiped away, distorted or broken up. Each starts with CTransitionContext::Begin;
// most draw nothing at x = 1. They keep no state of their own: the random ones re-seed the context every call.
using TransitionFunc = void (*)(CTransitionContext& context, const CTransitionRequest& request);

namespace transitions {

// DitherRegular's threshold of pixel (i, j), 0..255: the pixel stays while it is above trunc(256 x).
int DitherThreshold(int i, int j);

// The table gives these two kAlongRows and kAlongColumns: a change in one part of the picture may
// show anywhere along its rows or columns.
void TurnH(CTransitionContext& context, const CTransitionRequest& request);
void TurnV(CTransitionContext& context, const CTransitionRequest& request);
// These have extent functions of their own, and a changed part grows by no more than the extent
// exceeds the picture, plus a pixel.
void FatH(CTransitionContext& context, const CTransitionRequest& request);
void FatV(CTransitionContext& context, const CTransitionRequest& request);
// The extent is ExtentSame, but a changed part still spreads sideways (SlimV: up and down) by up
// to half the size times the progress.
void SlimH(CTransitionContext& context, const CTransitionRequest& request);
void SlimV(CTransitionContext& context, const CTransitionRequest& request);
// The three Shake effects are the only ones in the table with the redraw class kWhileOn.
void ShakeHLine(CTransitionContext& context, const CTransitionRequest& request);
void ShakeVLine(CTransitionContext& context, const CTransitionRequest& request);
void ShakeRect(CTransitionContext& context, const CTransitionRequest& request);
// Redraw class kInBetween; up and down share one extent function, left and right another.
void ScratchUp(CTransitionContext& context, const CTransitionRequest& request);
void ScratchDown(CTransitionContext& context, const CTransitionRequest& request);
void ScratchLeft(CTransitionContext& context, const CTransitionRequest& request);
void ScratchRight(CTransitionContext& context, const CTransitionRequest& request);
// The reach is one-sided: TensileRight spreads a changed part to the right only, and the others
// likewise in their own direction.
void TensileRight(CTransitionContext& context, const CTransitionRequest& request);
void TensileLeft(CTransitionContext& context, const CTransitionRequest& request);
void TensileDown(CTransitionContext& context, const CTransitionRequest& request);
void TensileUp(CTransitionContext& context, const CTransitionRequest& request);
void Wave(CTransitionContext& context, const CTransitionRequest& request);
void WaveSmall(CTransitionContext& context, const CTransitionRequest& request);
void Mosaic(CTransitionContext& context, const CTransitionRequest& request);
// From here to SlashV the table has no extent function, so ReachOfPart takes the picture's own w x
// h as the area.
void LinearUp(CTransitionContext& context, const CTransitionRequest& request);
void LinearDown(CTransitionContext& context, const CTransitionRequest& request);
void LinearLeft(CTransitionContext& context, const CTransitionRequest& request);
void LinearRight(CTransitionContext& context, const CTransitionRequest& request);
void LinearTopLeft(CTransitionContext& context, const CTransitionRequest& request);
void LinearTopRight(CTransitionContext& context, const CTransitionRequest& request);
void LinearBottomLeft(CTransitionContext& context, const CTransitionRequest& request);
void LinearBottomRight(CTransitionContext& context, const CTransitionRequest& request);
void RectCenter(CTransitionContext& context, const CTransitionRequest& request);
void RectTopLeft(CTransitionContext& context, const CTransitionRequest& request);
void RectTopRight(CTransitionContext& context, const CTransitionRequest& request);
void RectBottomLeft(CTransitionContext& context, const CTransitionRequest& request);
void RectBottomRight(CTransitionContext& context, const CTransitionRequest& request);
void BoxCenter(CTransitionContext& context, const CTransitionRequest& request);
void BoxTopLeft(CTransitionContext& context, const CTransitionRequest& request);
void BoxTopRight(CTransitionContext& context, const CTransitionRequest& request);
void BoxBottomLeft(CTransitionContext& context, const CTransitionRequest& request);
void BoxBottomRight(CTransitionContext& context, const CTransitionRequest& request);
void CircleTop(CTransitionContext& context, const CTransitionRequest& request);
void CircleBottom(CTransitionContext& context, const CTransitionRequest& request);
void CircleLeft(CTransitionContext& context, const CTransitionRequest& request);
void CircleRight(CTransitionContext& context, const CTransitionRequest& request);
void CircleCenter(CTransitionContext& context, const CTransitionRequest& request);
void HoleTop(CTransitionContext& context, const CTransitionRequest& request);
void HoleBottom(CTransitionContext& context, const CTransitionRequest& request);
void HoleLeft(CTransitionContext& context, const CTransitionRequest& request);
void HoleRight(CTransitionContext& context, const CTransitionRequest& request);
void HoleCenter(CTransitionContext& context, const CTransitionRequest& request);
void FanCenter(CTransitionContext& context, const CTransitionRequest& request);
void FanCenterDouble(CTransitionContext& context, const CTransitionRequest& request);
void FanLeft(CTransitionContext& context, const CTransitionRequest& request);
void FanRight(CTransitionContext& context, const CTransitionRequest& request);
void FanTop(CTransitionContext& context, const CTransitionRequest& request);
void FanBottom(CTransitionContext& context, const CTransitionRequest& request);
// Neighbouring lines retreat to opposite sides; the Double forms let half of the lines go first
// and the rest after progress 0.5.
void TerecoH(CTransitionContext& context, const CTransitionRequest& request);
void TerecoV(CTransitionContext& context, const CTransitionRequest& request);
void TerecoHDouble(CTransitionContext& context, const CTransitionRequest& request);
void TerecoVDouble(CTransitionContext& context, const CTransitionRequest& request);
void BlindLeft(CTransitionContext& context, const CTransitionRequest& request);
void BlindRight(CTransitionContext& context, const CTransitionRequest& request);
void BlindUp(CTransitionContext& context, const CTransitionRequest& request);
void BlindDown(CTransitionContext& context, const CTransitionRequest& request);
void BlindSlant(CTransitionContext& context, const CTransitionRequest& request);
// The slats do not close together: the one at the named edge is the widest and the last to vanish.
void CurtainLeft(CTransitionContext& context, const CTransitionRequest& request);
void CurtainRight(CTransitionContext& context, const CTransitionRequest& request);
void CurtainUp(CTransitionContext& context, const CTransitionRequest& request);
void CurtainDown(CTransitionContext& context, const CTransitionRequest& request);
// A pixel's threshold does not depend on the progress, so a pixel that has gone stays gone as the
// progress grows.
void DitherRegular(CTransitionContext& context, const CTransitionRequest& request);
// Keeps a pixel when its random low 16 bits are above trunc(65535 x): at x = 1 none can be. The
// values come from SeedByProgress, so unlike DitherRegular no pixel has a fixed threshold.
void DitherRandom(CTransitionContext& context, const CTransitionRequest& request);
// Blocks outside the visible band still use up a random value, so the visible blocks get the same
// values whatever the band is.
void ShaveAll(CTransitionContext& context, const CTransitionRequest& request);
// The ragged edge starts beyond the picture and ends at its far side. For c.H = 100 the first
// row's value is 227 at x = 0, which leaves 127 for the last row, so all rows are whole; at x = 1
// it is 0 and nothing is drawn.
void ShaveUp(CTransitionContext& context, const CTransitionRequest& request);
void ShaveDown(CTransitionContext& context, const CTransitionRequest& request);
void ShaveLeft(CTransitionContext& context, const CTransitionRequest& request);
void ShaveRight(CTransitionContext& context, const CTransitionRequest& request);
// Distances are doubled, so the corner's equals the diagonal. For 300 x 400 that is 500 and the
// reach 755; at x = 0.5 the radius is 377: blocks up to 122 all stay, those beyond 377 all go, and
// between them chance decides.
void ShaveCircle(CTransitionContext& context, const CTransitionRequest& request);
void ShaveHole(CTransitionContext& context, const CTransitionRequest& request);
// Each 64-pixel tile keeps a centred square: at x = 0.25 a is 24, so 48 pixels with a margin of 8.
void TileLeftTop(CTransitionContext& context, const CTransitionRequest& request);
// A value is taken for each line of the picture, not just the visible ones, so a line's threshold
// does not move with the visible band.
void SlashH(CTransitionContext& context, const CTransitionRequest& request);
void SlashV(CTransitionContext& context, const CTransitionRequest& request);

}  // namespace transitions
