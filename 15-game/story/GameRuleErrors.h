#pragma once

// Source-file id of the game rules' boxes (the rule tables and the rule work of the game screens).
inline constexpr int kGameRulesFileId = 38035;

// Source-file id of the game-flow screen's boxes.
inline constexpr int kGameFlowFileId = 38189;
