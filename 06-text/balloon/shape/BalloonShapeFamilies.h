/*
 * Gives all the shape generators one signature, so that the builder can keep them in a table of
 * plain function pointers and call the one at the shape id less 1. A generator returns nothing:
 * size, parameters and random draws come in through the context, and the outline goes out through
 * its region, which the builder moves away after the call. The order here groups the shapes and
 * has no effect; only the place in the table gives a shape its id. A new generator needs a
 * declaration here and a table entry, with the shape count raised to match.
 */
#pragma once

#include "06-text/balloon/shape/BalloonShapeContext.h"

// One generator per balloon shape: each builds the body into the context's region and attaches its tail. They are
// grouped by family, one file each; BalloonRegionBuilder.cpp maps the shape ids to them.
using BalloonShapeGenerator = void (*)(CBalloonShapeContext&);

// Plain and polygon shapes.
void GenerateNone(CBalloonShapeContext& c);
void GenerateEllipse(CBalloonShapeContext& c);
void GenerateRectangle(CBalloonShapeContext& c);
// One of the shapes with a minimum of 100 pixels: a balloon of 70 x 200 is generated at 100 x 285,
// so the size in the context is not always the size on the screen.
void GenerateRoundRect(CBalloonShapeContext& c);
void GenerateAngleRect(CBalloonShapeContext& c);
void GenerateStrainRect(CBalloonShapeContext& c);
void GeneratePolyRect(CBalloonShapeContext& c);
void GenerateEmerald(CBalloonShapeContext& c);
void GeneratePentagon(CBalloonShapeContext& c);
void GenerateOctagon(CBalloonShapeContext& c);
void GeneratePolygon(CBalloonShapeContext& c);
void GenerateIce(CBalloonShapeContext& c);
// Fills seven table entries, ids 86 to 92. The context has no accessor for the shape id, so this
// function cannot ask it which of the seven is wanted.
void GenerateLineArt(CBalloonShapeContext& c);

// Spline shapes.
void GenerateBale(CBalloonShapeContext& c);
void GenerateCocoon(CBalloonShapeContext& c);
void GenerateBall(CBalloonShapeContext& c);

// Radial profile shapes.
void GenerateDumpling(CBalloonShapeContext& c);
void GenerateClay(CBalloonShapeContext& c);
void GeneratePotato(CBalloonShapeContext& c);
// This shape and GenerateStrike, ids 49 and 50, are the only ones of this group generated at 100
// pixels or more; the others start from 64.
void GenerateExplode(CBalloonShapeContext& c);
void GenerateStrike(CBalloonShapeContext& c);
void GenerateBlockEllipse(CBalloonShapeContext& c);
void GenerateStepEllipse(CBalloonShapeContext& c);
void GenerateJaggedCircle(CBalloonShapeContext& c);
void GenerateWart(CBalloonShapeContext& c);
void GeneratePrickleEllipse(CBalloonShapeContext& c);
void GeneratePlosiveEllipse(CBalloonShapeContext& c);
void GenerateSpineEllipse(CBalloonShapeContext& c);
void GenerateSawEllipse(CBalloonShapeContext& c);
void GenerateFlowerEllipse(CBalloonShapeContext& c);
void GenerateHollyEllipse(CBalloonShapeContext& c);
void GenerateRippleEllipse(CBalloonShapeContext& c);
void GenerateNumbEllipse(CBalloonShapeContext& c);
void GenerateWormEllipse(CBalloonShapeContext& c);
void GenerateFlickerEllipse(CBalloonShapeContext& c);
void GenerateTearEllipse(CBalloonShapeContext& c);

// Drop and thought shapes.
void GenerateDropEllipse(CBalloonShapeContext& c);
void GenerateDropDumpling(CBalloonShapeContext& c);
void GenerateDropPotato(CBalloonShapeContext& c);
void GenerateDropClay(CBalloonShapeContext& c);
// The ids of this group run in the order declared, from 55 for GenerateDropEllipse to 63 for
// GenerateThinkCloud.
void GenerateThinkEllipse(CBalloonShapeContext& c);
void GenerateThinkDumpling(CBalloonShapeContext& c);
void GenerateThinkPotato(CBalloonShapeContext& c);
void GenerateThinkClay(CBalloonShapeContext& c);
void GenerateThinkCloud(CBalloonShapeContext& c);

// Edge profile shapes.
void GenerateNumbRect(CBalloonShapeContext& c);
// In this group each id is one above that of the round partner: GenerateWormEllipse is 33 and this
// is 34, GenerateJaggedCircle is 68 and GenerateJaggedRect 69.
void GenerateWormRect(CBalloonShapeContext& c);
void GenerateFlickerRect(CBalloonShapeContext& c);
void GenerateTearRect(CBalloonShapeContext& c);
void GenerateRippleRect(CBalloonShapeContext& c);
void GenerateBlockRect(CBalloonShapeContext& c);
void GenerateStepRect(CBalloonShapeContext& c);
void GenerateJaggedRect(CBalloonShapeContext& c);
void GeneratePlosiveRect(CBalloonShapeContext& c);
void GenerateSpineRect(CBalloonShapeContext& c);
void GenerateSawRect(CBalloonShapeContext& c);
void GenerateFlowerRect(CBalloonShapeContext& c);
void GenerateHollyRect(CBalloonShapeContext& c);

// Burst shapes.
void GenerateNoiseEllipse(CBalloonShapeContext& c);
void GenerateHNoiseEllipse(CBalloonShapeContext& c);
void GenerateVNoiseEllipse(CBalloonShapeContext& c);
// The burst shapes fill ids 35 to 48, but not in this order: the four exact ones come last, from
// 45. Do not rebuild the table from this list.
void GenerateExactNoiseEllipse(CBalloonShapeContext& c);
void GenerateShockEllipse(CBalloonShapeContext& c);
void GenerateHShockEllipse(CBalloonShapeContext& c);
void GenerateVShockEllipse(CBalloonShapeContext& c);
void GenerateExactShockEllipse(CBalloonShapeContext& c);
void GenerateHNoiseRect(CBalloonShapeContext& c);
void GenerateVNoiseRect(CBalloonShapeContext& c);
void GenerateExactNoiseRect(CBalloonShapeContext& c);
void GenerateHShockRect(CBalloonShapeContext& c);
void GenerateVShockRect(CBalloonShapeContext& c);
void GenerateExactShockRect(CBalloonShapeContext& c);

// Composite shapes.
void GenerateLump(CBalloonShapeContext& c);
void GenerateRimEllipse(CBalloonShapeContext& c);
void GenerateRimRect(CBalloonShapeContext& c);
void GenerateDoubleEllipse(CBalloonShapeContext& c);
void GenerateDoubleRect(CBalloonShapeContext& c);
void GenerateLackEllipse(CBalloonShapeContext& c);
void GenerateLackRect(CBalloonShapeContext& c);
void GeneratePool(CBalloonShapeContext& c);
void GenerateRock(CBalloonShapeContext& c);
void GenerateCloud(CBalloonShapeContext& c);
void GenerateSplashEllipse(CBalloonShapeContext& c);
void GenerateStar(CBalloonShapeContext& c);
void GenerateFatStar(CBalloonShapeContext& c);
void GeneratePunch(CBalloonShapeContext& c);
