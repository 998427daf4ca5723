#pragma once

#include "02-base/startup/CGlobalInit.h"

// Rows of the start-up tables whose data the program image already holds in our build: constant tables and texts
// that no initialiser builds and no exit action releases. They keep their places in the order.
inline constexpr CGlobalInit kOperatorTokenTableRow{"operator-token table", nullptr, nullptr};
inline constexpr CGlobalInit kButtonStateNamesRow{"button state names", nullptr, nullptr};
inline constexpr CGlobalInit kNodeNameMapsRow{"name maps of the effect, script-object, sub-stage and 3D-object nodes",
                                              nullptr, nullptr};
inline constexpr CGlobalInit kCompilerMapsRow{"keyword and command maps of CScriptCompiler", nullptr, nullptr};
inline constexpr CGlobalInit kScriptRandomRow{"script random generator", nullptr, nullptr};
inline constexpr CGlobalInit kContainerMethodMapsRow{"method maps of the map, set and vector script containers",
                                                     nullptr, nullptr};
inline constexpr CGlobalInit kHeroineShareBlockRow{"per-heroine share block", nullptr, nullptr};
inline constexpr CGlobalInit kSaveLoadCommandsRow{"commands of the save/load screen", nullptr, nullptr};
inline constexpr CGlobalInit kCancelButtonTextRow{"text \"Detail/Panel/Cancel\"", nullptr, nullptr};
inline constexpr CGlobalInit kGameScreenButtonPushRow{"CScriptCommand \"ButtonPush\" of the game screens", nullptr,
                                                      nullptr};
