#pragma once

#include <functional>
#include <string>

class CPath;
class CTokenizer;
class CValueReader;

// What every reader of the game's definition files shares. The files are Shift-JIS text read whole from their
// folder's pack and cut into tokens with comments; they have no headings, records have no terminator, and "#"
// starts a directive where a record could start. Only "#base_path" exists: it sets the folder that later paths of
// the file are joined to, always relative to the file's own folder.

// Reads the directive after its "#": the identifier "base_path" and a string literal. Returns the new base folder
// (fileFolder and the literal joined); anything else is a "Sintax Error" of the file id.
std::string ReadBasePathDirective(CTokenizer& tokens, const std::string& fileFolder, int fileId);

// The folder of the file with a trailing "\".
std::string GetFileFolder(const CPath& path);

// The base folder and text joined. The file must be an entry of its folder's pack (the disk does not count);
// otherwise the terminating "Load Error" with the pack's result OR 0x40000000.
CPath MakeCheckedPath(const std::string& baseFolder, const std::string& text);
// The same, reported with the file id and line of the caller's own reader.
CPath MakeCheckedPath(const std::string& baseFolder, const std::string& text, int fileId, int line);

// Reads the whole text of a definition file from its pack; the terminating "Load Error" when it cannot.
std::string LoadDefinitionText(const CPath& path, int fileId, int line);

// Reads one definition file. The handler is called once per record with the reader at the record's first token
// and the current base folder (the reader's folder is kept equal to it); it must consume the whole record. An
// exception of the program's family that leaves a record is reported once more as "Script Error".
using DefinitionRecordHandler = std::function<void(CValueReader& reader, const std::string& baseFolder)>;
void ReadDefinitionFile(const CPath& path, const DefinitionRecordHandler& handler);
