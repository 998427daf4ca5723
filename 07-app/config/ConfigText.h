#pragma once

#include <functional>
#include <string>
#include <string_view>

class CScriptLexer;

// The plain-text settings format shared by "Config.ini" and "VPConfig.ini": one "key<tabs>= value" line per
// setting, groups under "//" comment headers, CR LF line ends. Numbers are always written and read in the "C"
// form ("1.00"), whatever the user's locale.

// Line writers: append one setting line to the file text.
void WriteConfigBool(std::string_view key, std::string& out, bool value);
void WriteConfigInt(std::string_view key, std::string& out, int value);
void WriteConfigFloat(std::string_view key, std::string& out, float value);
// Appends a comment header ("// System Config") or, with an empty text, the empty line between groups.
void WriteConfigLine(std::string_view text, std::string& out);

// Line readers: each consumes the tokens of one value, the lexer standing just after the "=".
bool ReadConfigBool(CScriptLexer& lexer);
int ReadConfigInt(CScriptLexer& lexer);
float ReadConfigFloat(CScriptLexer& lexer);

// Stores low when the value is below it, high when above it.
void ClampFloat(float& value, float low, float high);
// The same for the integer settings.
void ClampInt(int& value, int low, int high);

// Walks the "key = value" entries of a settings text. For each key the reader reads its value from the lexer
// and returns true; it returns false for a key it does not know, whose line is then skipped. The walk ends at the
// end of the text, at a key not followed by "=", or at a token the lexer cannot read. A lone LF counts as a line
// end, as CR LF does, so files edited by hand on Linux are read whole.
using ConfigEntryReader = std::function<bool(const std::string& key, CScriptLexer& lexer)>;
void ReadConfigEntries(std::string_view text, const ConfigEntryReader& reader);
