/*
 * Takes the process from its base folder to its exit status, running the application only while
 * holding the single-instance lock. The current description points at the caller's object, so it
 * is cleared both when the lock is refused and after the run.
 */
#include "07-app/game/ProgramEntry.h"

#include <string>

#include "01-platform/CodePage.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/system/CSingleInstance.h"
#include "07-app/ShellBox.h"
#include "07-app/game/GameApplication.h"
#include "07-app/game/GameDescription.h"
#include "07-app/game/TopLevelHandlers.h"

int RunGameProgram(CGameDescription& description, IGameRuntime& runtime, const CGameProgramOptions& options) {
  SetBaseDirectory(GetProgramDirectory());
  SetCurrentGameDescription(&description);
  const std::string programPath = GetProgramFilePath();

  CSingleInstance instance;
  // The lock's name comes from the program path, so copies in different folders do not exclude
  // each other.
  instance.Acquire(programPath.c_str(), programPath.c_str(), description.windowClassName.c_str());
  if (!instance.IsAcquired()) {
    if (!instance.HasActivatedOther()) {
      std::string text = platform::Utf8ToCp932(
          "%s\n\n既にゲームが起動しているか、\n設定ツールが起動している可能性があります。\n"
          "設定ツールとゲームを同時に起動させることはできません。\n設定ツールを終了させてからゲームを起動してください"
          "。");
      // The title goes in after the conversion, so its bytes are used as they are and must already
      // suit the box's code page.
      text.replace(text.find("%s"), 2, description.productTitle);
      ShowShellBox(nullptr, std::move(text), platform::Utf8ToCp932("多重起動エラー"),
                   platform::MB_OK | platform::MB_ICONERROR);
    }
    SetCurrentGameDescription(nullptr);
    return 0;
  }

  bool endedByError = false;
  // The flag is written only when Execute returns; an exception leaves it false, which is why the
  // result of the handlers is tested as well.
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
