/*
 * Resets the runtime's definition tables and fills them from the files that IsPackedFile finds. A
 * missing file is no error: its table just stays empty.
 */
#include "07-app/game/DefinitionFiles.h"

#include "02-base/pack/PackTable.h"
#include "02-base/path/CPath.h"
#include "07-app/game/GameRuntime.h"

void LoadTextDefinitionFiles(IGameRuntime& runtime) {
  static constexpr struct {
    TextDefinition table;
    const char* path;
  } kDefinitions[] = {{TextDefinition::kBalloonPadding, "System\\BalloonPadding.def"},
                      {TextDefinition::kFontList, "System\\Font.def"},
                      {TextDefinition::kTextStyles, "System\\TextStyle.def"}};
  // All tables are emptied before the first file is read, so no load meets old entries of another
  // table.
  for (const auto& definition : kDefinitions) {
    runtime.ClearTextDefinition(definition.table);
  }
  for (const auto& definition : kDefinitions) {
    const CPath path(definition.path);
    if (IsPackedFile(path)) {
      runtime.LoadTextDefinition(definition.table, path);
    }
  }
}

void LoadShareDeclarationFile(IGameRuntime& runtime) {
  runtime.ClearShareDeclarations();
  const CPath declarations("System\\Data.def");
  if (IsPackedFile(declarations)) {
    runtime.LoadShareDeclarations(declarations);
  }
  // Comes last, because the variables start from the declarations just loaded.
  runtime.ResetShareVariables();
}
