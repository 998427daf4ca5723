#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "02-base/serial/CSerializable.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptVariableTable.h"

// Where the story runner stands, filled by the story flow: the running method, the index of its next instruction,
// the runner's variables (their call levels are the saved frames; the table's reservation flag is not saved), and
// per story file the play's copy of that file's variables.
class CStoryPosition : public CSerializable {
 public:
  CStoryPosition() = default;
  CStoryPosition(const CStoryPosition& other) = default;
  CStoryPosition& operator=(const CStoryPosition& other) = default;

  void Reset();

  // Name, index, the frame list (count and each call level), then the map: count and per entry the key and the
  // variables. Counts the data cannot hold are the stream's read error.
  void Serialize(CBinaryStream& stream) override;

  std::string name;
  std::int32_t index = 0;
  CScriptVariableTable variables;
  std::map<std::string, CScriptStruct> fileVariables;
};
