#pragma once

#include <cstdint>

class CGameScreen;

// A step of the running page began: the play's position and the back-log length recorded with it follow, and the
// screen's adventure mode hears of it (a replay may end there). The screen may be null (tools).
void RecordStepPosition(CGameScreen* screen, std::int32_t step);
