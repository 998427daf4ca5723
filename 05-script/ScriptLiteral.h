#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "05-script/CScriptValue.h"

class CScriptCommand;
class CTokenizer;

// Literal values, written alike in expressions, command arguments, mark-up, text styles and definition files:
//   true false            bool
//   12  -12               int (decimal, no leading zeros; a sign only where the literal may start with one)
//   1.5  -0.25            float
//   50%  12.5%            percent (the number of percent)
//   "text"  'text'        string (the single-quoted form only where the caller allows characters)
//   red  #abc  #ff8000  #ff800040  RGB(255, 128, 0)  RGBA(255, 128, 0, 64)   color
//   @Move(x = 10, y = -2.5)                                                  command
// Every malformed literal is a fatal "Sintax Error".

// Whether the word is a whole literal by itself: true, false or a colour name (RGB and RGBA need their list).
bool IsLiteralWord(std::string_view word);

// Reads one literal from the tokens. A bare word other than the literal words is a string where the caller allows
// it (the mark-up readers), an error elsewhere.
CScriptValue ParseScriptLiteral(CTokenizer& tokens, bool allowCharacter, bool allowBareIdentifier);

// An integer with an optional sign and no fraction (colour components, point lists).
std::int32_t ParseSignedNumber(CTokenizer& tokens);

// The argument list of a command literal after its name: "(" then name "=" literal pairs separated by ",", then
// ")". The command is renamed and its arguments replaced; a repeated name is appended again.
void ReadCommandLiteral(const std::string& name, CTokenizer& tokens, CScriptCommand& command, bool allowCharacter,
                        bool allowBareIdentifier);
