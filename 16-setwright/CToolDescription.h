#pragma once

#include <string>

// The settings tool's own record, made current at its start: its version, the build tag that begins every support
// code it shows, the texts of its window and boxes (Shift-JIS), and the name by which a running tool is found.
class CToolDescription {
 public:
  CToolDescription();

  std::string version;
  std::string buildTag;
  std::string title;
  std::string versionTitle;
  std::string windowTitle;
  std::string engineLine;
  // The About box's second and third lines.
  std::string aboutLine2;
  std::string aboutLine3;
  std::string instanceName;
};

// The current record, or null before the tool made one current.
const CToolDescription* GetCurrentToolDescription();
// Makes the record current (null: none); support codes then carry its build tag.
void SetCurrentToolDescription(const CToolDescription* description);
