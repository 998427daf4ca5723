#pragma once

class CScriptCommand;

// Whether the shape's counts and divisors are usable: "vertex" and "slip" must be integers of at least 1 and
// "rate" a percent above 0, since the generators divide by them or take remainders by them. The creating command
// refuses a shape that fails while the script compiles.
bool AreBalloonShapeParametersUsable(const CScriptCommand& shape);
