#include "platform/WindowSystem.h"
#include "programs/setwright/ToolIcons.h"
#include "tools/setwright/CToolDescription.h"
#include "tools/setwright/ToolProgram.h"

int main() {
  RegisterToolIcons(platform::GetWindowSystem());
  static const CToolDescription description;
  return RunToolProgram(description);
}
