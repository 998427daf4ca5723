#pragma once

#include <cstdint>
#include <string_view>

// Categories and type codes of the adventure layer's actions. The type codes lie above every engine code: the
// number with the high bit set, held in an int as the engine's codes are.
// Category 39, the scene-element and sound statements that the script hosts run, is CAdvElementAction's.
inline constexpr int kActionCategoryAdventureStatement = 40;
inline constexpr int kActionCategoryAdventure = 41;

// The helper engine script whose labels the adventure pages and actions call.
inline constexpr std::string_view kAdvHelperScript = "ZAZazadoz/Script/AdventureSub.txt";

constexpr int AdventureTypeCode(std::uint32_t number) { return static_cast<int>(0x80000000u | number); }

// Category 40.
inline constexpr int kAdvStatementLogBorder = AdventureTypeCode(0x00);
inline constexpr int kAdvStatementWaitVoice = AdventureTypeCode(0x01);

inline constexpr int kAdvActionSelectRecord = AdventureTypeCode(0x02);
inline constexpr int kAdvActionStepBegin = AdventureTypeCode(0x03);
inline constexpr int kAdvActionStepEnd = AdventureTypeCode(0x04);
inline constexpr int kAdvActionSubScriptCall = AdventureTypeCode(0x08);
inline constexpr int kAdvActionSelectStart = AdventureTypeCode(0x09);
inline constexpr int kAdvActionSound = AdventureTypeCode(0x0B);
inline constexpr int kAdvActionFlipBegin = AdventureTypeCode(0x0C);
inline constexpr int kAdvActionFlipStart = AdventureTypeCode(0x0D);
inline constexpr int kAdvActionFlipEnd = AdventureTypeCode(0x0E);
inline constexpr int kAdvActionBack = AdventureTypeCode(0x0F);
inline constexpr int kAdvActionChar = AdventureTypeCode(0x10);
inline constexpr int kAdvActionSprite = AdventureTypeCode(0x11);
inline constexpr int kAdvActionAddBack = AdventureTypeCode(0x12);
inline constexpr int kAdvActionAddChar = AdventureTypeCode(0x13);
inline constexpr int kAdvActionAddSprite = AdventureTypeCode(0x14);
inline constexpr int kAdvActionRemoveObject = AdventureTypeCode(0x15);
inline constexpr int kAdvActionClearTexts = AdventureTypeCode(0x16);
inline constexpr int kAdvActionTextOut = AdventureTypeCode(0x17);
inline constexpr int kAdvActionMessage = AdventureTypeCode(0x18);
inline constexpr int kAdvActionSetMessageBack = AdventureTypeCode(0x19);
inline constexpr int kAdvActionAddFace = AdventureTypeCode(0x1A);
inline constexpr int kAdvActionBalloon = AdventureTypeCode(0x1B);
inline constexpr int kAdvActionAddLogBorder = AdventureTypeCode(0x1C);
inline constexpr int kAdvActionAddLogText = AdventureTypeCode(0x1D);
inline constexpr int kAdvActionAddLogTitle = AdventureTypeCode(0x1E);
inline constexpr int kAdvActionClear = AdventureTypeCode(0x1F);
inline constexpr int kAdvActionCreateBack = AdventureTypeCode(0x22);
// Characters and faces share one code: only their classes tell them apart.
inline constexpr int kAdvActionCreateChar = AdventureTypeCode(0x23);
inline constexpr int kAdvActionCreateFace = AdventureTypeCode(0x23);
inline constexpr int kAdvActionCreateSprite = AdventureTypeCode(0x24);
inline constexpr int kAdvActionActionBegin = AdventureTypeCode(0x25);
inline constexpr int kAdvActionActionEnd = AdventureTypeCode(0x26);
inline constexpr int kAdvActionSoundLoad = AdventureTypeCode(0x27);
inline constexpr int kAdvActionSceneReset = AdventureTypeCode(0x28);
inline constexpr int kAdvActionLabelMarker = AdventureTypeCode(0x29);
inline constexpr int kAdvActionPlayVoice = AdventureTypeCode(0x2A);
inline constexpr int kAdvActionClearLog = AdventureTypeCode(0x2B);
