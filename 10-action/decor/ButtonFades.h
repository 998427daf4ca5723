#pragma once

#include "09-scene/control/IButtonFades.h"

// The fades of extended buttons: Opaque actions, linear or on the Acc4 curve.
const IButtonFades& GetButtonFades();
