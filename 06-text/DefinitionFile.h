#pragma once

#include <functional>

class CPath;
class CTokenizer;

// What the readers of "System/TextStyle.def", "System/Font.def" and "System/BalloonPadding.def" share.

// Reads the file whole from its folder's pack and parses it through a script lexer with comments. When the file
// cannot be read: the "Load Error" report (which returns only when the player goes on) and false. Any exception of
// the program's family that leaves parse (the abort after a fatal "Sintax Error" box included) becomes a further
// fatal box with the title "Script Error".
bool LoadDefinitionFile(const CPath& path, int fileId, int line, const std::function<void(CTokenizer&)>& parse);
