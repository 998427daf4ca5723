#pragma once

#include <functional>
#include <string>

class CPath;

// What the readers of "System/TextStyle.def", "System/Font.def" and "System/BalloonPadding.def" share.

// The whole file from its folder's pack into text. When it cannot be read, the "Load Error" report (which returns
// only when the player goes on) and false.
bool ReadDefinitionText(const CPath& path, std::string& text, int fileId, int line);

// Runs parse; any exception of the program's family that leaves it (the abort after a fatal "Sintax Error" box
// included) becomes a further fatal box with the title "Script Error".
void RunDefinitionParse(int fileId, int line, const std::function<void()>& parse);
