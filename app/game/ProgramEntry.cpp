/*
 * Runs the game from start to exit code: it sets the base folder and current description, makes
 * sure no other instance is running, and then executes the application under the entry handlers.
 * The description is borrowed and is unregistered on both return paths.
 */
#include "app/game/ProgramEntry.h"

#include <string>

#include "app/ShellBox.h"
#include "app/game/GameApplication.h"
#include "app/game/GameDescription.h"
#include "app/game/TopLevelHandlers.h"
#include "base/errors/ErrorReport.h"
#include "base/path/ProgramFolder.h"
#include "base/system/CSingleInstance.h"
#include "platform/CodePage.h"

int RunGameProgram(CGameDescription& description, IGameRuntime& runtime, const CGameProgramOptions& options) {
  SetBaseDirectory(GetProgramDirectory());
  SetCurrentGameDescription(&description);
  const std::string programPath = GetProgramFilePath();

  CSingleInstance instance;
  instance.Acquire(programPath.c_str(), programPath.c_str(), description.windowClassName.c_str());
  if (!instance.IsAcquired()) {
    if (!instance.HasActivatedOther()) {
      std::string text = platform::Utf8ToCp932(
          "%s\n\n既にゲームが起動しているか、\n設定ツールが起動している可能性があります。\n"
          "設定ツールとゲームを同時に起動させることはできません。\n設定ツールを終了させてからゲームを起動してください。");
      // The marker must stay in the message, because replace throws if find does not locate it.
      // The title is inserted after the conversion and so is not converted itself.
      text.replace(text.find("%s"), 2, description.productTitle);
      ShowShellBox(nullptr, std::move(text), platform::Utf8ToCp932("多重起動エラー"),
                   platform::MB_OK | platform::MB_ICONERROR);
    }
    SetCurrentGameDescription(nullptr);
    return 0;
  }

  // Declared outside because the application is destroyed when the lambda ends, with its teardown
  // still under the handlers.
  bool endedByError = false;
  const bool ran = RunWithEntryHandlers([&] {
    CGameApplication application(description, runtime);
    application.SetPassLimit(options.exitAfterFrames);
    application.Execute();
    endedByError = application.EndedByError();
  });
  SetCurrentGameDescription(nullptr);
  // A run that a terminating box ended may still have reached the end of Execute (the box came from a teardown that
  // cannot pass errors on).
  return ran && !endedByError && !IsErrorShown() ? 0 : 1;
}
