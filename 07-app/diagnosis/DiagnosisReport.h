#pragma once

#include <string>

#include "07-app/diagnosis/DiagnosisFacts.h"

class CDiagnosis;
class CPath;

// The diagnosis report "Info.txt": a Shift-JIS text of the computer's facts with CR LF line ends.
std::string FormatDiagnosisReport(const DiagnosisFacts& facts);

// Writes the report of the diagnosis's facts to the path: the result of closing the file, or after an open failure
// the open result (reported through the save-error box; nothing is written).
int WriteDiagnosisReport(const CPath& path, CDiagnosis& diagnosis);

// A value of a file's version resource by key; empty when the file has none or the key is missing. The running
// program's own file answers from the current game description.
std::string GetFileVersionString(const std::string& path, const std::string& key);
