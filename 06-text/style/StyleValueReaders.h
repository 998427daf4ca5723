#pragma once

#include <cstdint>
#include <string>

class CPath;
class CScriptValue;

// The values of style definition attributes: each takes a parsed literal of exactly its kind; any other kind is a
// fatal "Sintax Error".
std::string ReadStyleString(const CScriptValue& value);
// A string joined to the base folder (a path with a drive passes as written; an empty base leaves it as written).
CPath ReadStylePath(const CScriptValue& value, const std::string& baseFolder);
std::uint32_t ReadStyleColor(const CScriptValue& value);
std::int32_t ReadStyleInt(const CScriptValue& value);
bool ReadStyleBool(const CScriptValue& value);
