#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CCharacterDef;
struct CStyleDef;
class CAdventureView;
class CText;

// What the text, balloon and message actions share when they prepare a text.

// The one speaker's definition when exactly one id is given (an unknown id stops the program), else null.
const CCharacterDef* FindSingleSpeaker(const std::vector<std::string>& ids);
// The style named, else the speaker's style of that kind (characterStyle), else the fallback id.
const CStyleDef& ChooseTextStyle(const std::string& named, const CCharacterDef* speaker,
                                 const std::string CCharacterDef::*characterStyle, const char* fallback);
// 0 at the fastest message speed (the text shows at once), else 1.
double TypingFactor();
// The voice of `length` ms (0: none played) outlasts the typing of `typing` ms (an endless typing, -1, never ends
// before it).
bool IsVoiceLonger(std::int32_t length, std::int64_t typing);
// A text node's look from a style: the text style and every layout value the style adds.
void ApplyTextStyle(CText& text, const CStyleDef& style);
// "Space/Field/" + the name; without one the numbered name (the counter moves once), with "_" appended while the
// path is taken. Still taken after 100 "_": the program stops (fileId, line).
std::string MakeFieldPath(CAdventureView& view, const std::string& name, const char* numbered, std::int32_t& counter,
                          int fileId, int line);
