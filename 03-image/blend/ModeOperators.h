#pragma once

#include <memory>

#include "03-image/blend/CBlendOperator.h"

// The stateless operator of a blend mode (1..28): the reference formulas of the mode on the colour channels; the
// destination's alpha byte is kept. Null for a mode outside 1..28.
std::unique_ptr<CBlendOperator> MakeModeOperator(int mode);
