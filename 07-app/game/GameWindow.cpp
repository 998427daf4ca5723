#include "07-app/game/GameWindow.h"

#include <cstdlib>

#include "01-platform/CodePage.h"
#include "01-platform/DesktopUi.h"
#include "01-platform/HeadlessRun.h"
#include "01-platform/WindowSystem.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/CInfiniteLoopWatch.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/system/CFrameTimer.h"
#include "02-base/system/Clock.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/display/DisplayModes.h"
#include "07-app/Application.h"
#include "07-app/IdleCursor.h"
#include "07-app/ProgramMessages.h"
#include "07-app/ShellBox.h"
#include "07-app/Window.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "07-app/diagnosis/DiagnosisReport.h"
#include "07-app/game/DefinitionFiles.h"
#include "07-app/game/GameDescription.h"
#include "07-app/game/ScreenModes.h"
#include "07-app/userdata/UserDataFolder.h"

using namespace platform;

namespace {

// Source id of the game window in support codes.
constexpr int kGameWindowSourceId = 3;

constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 600;

CWindow& CurrentWindow() {
  CWindow* window = GetCurrentWindow();
  if (window == nullptr || GetCurrentApplication() == nullptr) {
    RaiseInternalError(kGameWindowSourceId, 40);
  }
  return *window;
}

}  // namespace

CGameWindow::CGameWindow(IGameRuntime& runtime)
    : runtime_(runtime),
      window_(CurrentWindow()),
      application_(GetCurrentApplication()),
      display_(&window_, kLogicalWidth, kLogicalHeight) {
  scenes_ = runtime_.CreateSceneManager();
  AddMainWindowListener(this, 0);
  runtime_.AcquireSoundDevice();
  soundUser_ = true;
}

CGameWindow::~CGameWindow() {
  ReleaseNoiseCut();
  if (soundUser_) {
    runtime_.ReleaseSoundDevice();
  }
  try {
    const platform::ScreenSize client = window_.GetClientSize();
    display_.SetDisplayMode(CDisplay::kWindowed, client.width, client.height, 0);
  } catch (const CException&) {
    // The fatal box has been shown; a destructor must not throw.
  }
  window_.GetListenerChain().Remove(this);
  scenes_.reset();
}

void CGameWindow::Run() {
  CheckEnvironment();
  InitDisplay();
  CreateFirstScreen();
  MainLoop();
  Shutdown();
  ReleaseNoiseCut();
  SaveShareData();
}

void CGameWindow::CheckEnvironment() {
  CDiagnosis diagnosis;
  // Nobody can read the log of a run without a display: it is not waited for.
  diagnosis.SetReadingPauses(!IsHeadlessRun());
  if (GetSystemConfig().IsDiagnosis) {
    RunDiagnosis(diagnosis);
    WriteDiagnosisReport(CPath(GetSystemDataFolder() + "Info.txt"), diagnosis);
  } else {
    ProbeSound();
  }
  if (!IsDirectDrawAvailable()) {
    GetWindowSystem().ShowWindow(window_.GetHWND(), SW_HIDE);
    ShowShellBox(
        nullptr,
        Utf8ToCp932("DirectDrawがインストールされていないか正常ではありません。\nプログラムの起動を中止します。\n"),
        Utf8ToCp932("エラー"), MB_OK | MB_ICONERROR);
    throw CException_Abort();
  }
}

void CGameWindow::LoadDefinitions() { LoadTextDefinitionFiles(runtime_); }

void CGameWindow::InitDisplay() {
  const CSystemConfig& config = GetSystemConfig();
  if (SoundAvailable && config.IsNoiseCut) {
    noiseCut_ = runtime_.CreateNoiseCutBuffer();
    if (noiseCut_ != nullptr) {
      noiseCut_->Play();
    }
  }

  CDisplayCapabilities& capabilities = GetDisplayCapabilities();
  capabilities.full16 = IsDisplayModeSupported(kLogicalWidth, kLogicalHeight, 16);
  capabilities.full24 = IsDisplayModeSupported(kLogicalWidth, kLogicalHeight, 24);
  capabilities.full32 = IsDisplayModeSupported(kLogicalWidth, kLogicalHeight, 32);
  if (!capabilities.Any()) {
    // Into the stored style, so that locking the size and every return to the window keep it off.
    window_.SetWindowStyle(window_.GetParams().style & ~WS_MAXIMIZEBOX);
  }

  runtime_.ProbePhysicalMemory();
  static bool clockStarted = false;
  if (!clockStarted) {
    clockStarted = true;
    InitClock();
  }
  std::srand(GetTimeMs());
  runtime_.EnsureScanlineBuffers(kLogicalHeight);

  window_.SetLockWindowSize(config.IsLockWindowSize);
  UpdateSizingAspect();
  window_.SetFullVirtualPos(config.FullVirtualX, config.FullVirtualY);
  window_.SetFullVirtualSize(config.FullVirtualW, config.FullVirtualH);
  window_.SetFullVirtualMode(config.FullVirtualMode);

  const CDisplayRequest request = StartupDisplayRequest(config.ScreenMode, capabilities);
  if (request.type == 1 && config.ScreenMode != kScreenModeWindow) {
    // A full screen of a depth this display does not offer starts as the window, and the setting says so for this
    // run: the menu checks the window and Alt+Enter goes to a full screen that exists. The file keeps the player's
    // choice for a display that has the depth, unless the player chooses a mode now.
    KeepStoredScreenMode(config.ScreenMode, kScreenModeWindow);
    GetSystemConfig().ScreenMode = kScreenModeWindow;
  }
  display_.SetDisplayMode(request.type, kLogicalWidth, kLogicalHeight, request.depth);
  GetMainFrameTimer().Start(static_cast<std::uint32_t>(config.BaseFPS));
  power_.Apply(config);
}

void CGameWindow::MainLoop() {
  running_ = true;
  windowActive_ = true;
  applicationActive_ = true;
  clock_.Restart(GetTimeMs());
  std::uint32_t passes = 0;
  CFrameTimer& timer = GetMainFrameTimer();
  while (application_->PumpMessages()) {
    PumpDesktopUiEvents();
    runtime_.TrimImageCache();
    scenes_->UpdateSoundGroups();
    if (IGameScene* scene = scenes_->GetCurrentScene()) {
      scene->InputStep();
    }
    const std::uint32_t ms = GetElapsedMs();
    if (windowActive_ || !GetSystemConfig().IsAutoPause) {
      UpdateScene(ms);
      DrawScene();
      timer.WaitFrame();
      if (IGameScene* scene = scenes_->GetCurrentScene()) {
        scene->Present(display_);
      }
      if (GetCurrentApplication() != nullptr) {
        window_.UpdateMenuBand();
      }
      GetWindowSystem().FlushPresentation();
    } else {
      const CGameTimeFlags& flags = GetGameTimeFlags();
      if (flags.moviePlaying || flags.soundSync) {
        UpdateScene(ms);
      }
      timer.WaitFrame();
    }
    if (passLimit_ != 0 && ++passes >= passLimit_) {
      application_->SetRunning(false);
    }
  }
}

void CGameWindow::UpdateScene(std::uint32_t ms) {
  scenes_->PerformDeferredDeletions();
  HideIdleCursor(scenes_->GetIdleCursor(), ms);
  if (IGameScene* scene = scenes_->GetCurrentScene()) {
    scene->Update(ms);
  }
}

void CGameWindow::DrawScene() {
  IGameScene* scene = scenes_->GetCurrentScene();
  CPixelBuffer* target = display_.GetBackBuffer();
  if (scene == nullptr || target == nullptr) {
    return;
  }
  const CTransform2D identity;
  scene->PrepareDraw(identity);
  scene->Draw(*target, identity, CRect{0, 0, kLogicalWidth, kLogicalHeight});
}

std::uint32_t CGameWindow::GetElapsedMs() {
  return clock_.Next(GetTimeMs(), GetGameTimeFlags(),
                     [this](const std::string& channel) { return scenes_->GetPlayingPosition(channel); });
}

void CGameWindow::RedrawAll() {
  IGameScene* scene = scenes_->GetCurrentScene();
  if (scene != nullptr) {
    scene->InvalidateAll();
  }
  runtime_.TrimImageCache();
  scenes_->UpdateSoundGroups();
  if (scene != nullptr) {
    scene->InputStep();
  }
  DrawScene();
}

void CGameWindow::Shutdown() {
  EndScenes();
  CGameTimeFlags& flags = GetGameTimeFlags();
  flags.moviePlaying = false;
  flags.soundSync = false;
  runtime_.PurgeImageCache();
  runtime_.PurgeAnimationDefinitions();
  runtime_.ClearTextDefinition(TextDefinition::kBalloonPadding);
  runtime_.ClearFontCaches();
  runtime_.ClearTextDefinition(TextDefinition::kFontList);
  runtime_.ClearTextDefinition(TextDefinition::kTextStyles);
  runtime_.ClearModuleCache();
}

void CGameWindow::EndScenes() {
  try {
    // The scripts the scenes' end runs (destroy labels) belong to the program's end: a logout lets them finish.
    const CInfiniteLoopWatch::ProgramEndScope programEnd;
    scenes_->EndAll();
  } catch (const CException_Abort&) {
    if (!IsTerminationRequested()) {
      throw;
    }
    // Told to end, a script of the scenes' end that would not finish was cut (and no script runs any more): the
    // other scenes end without theirs, and the end goes on to save what it saves.
    scenes_->EndAll();
  }
}

void CGameWindow::ReleaseNoiseCut() {
  if (noiseCut_ != nullptr) {
    noiseCut_->Stop();
    noiseCut_.reset();
  }
}

void CGameWindow::SetScreenMode(int mode) {
  CSystemConfig& config = GetSystemConfig();
  if (mode == config.ScreenMode) {
    return;
  }
  config.ScreenMode = mode;
  if (mode != kScreenModeWindow) {
    config.FullMode = mode;
  }
  PostConfigChange(kChangeScreenMode, mode);
}

void CGameWindow::ToggleFullScreen() {
  SetScreenMode(ChooseFullScreenMode(GetSystemConfig().FullMode, DetectScreenDepth(), GetDisplayCapabilities()));
}

bool CGameWindow::ApplyScreenMode(int mode) {
  WindowSystem& system = GetWindowSystem();
  system.SendMessage(window_.GetHWND(), kMsgDisplayModeChanging, 0, 0);
  system.InvalidateRect(window_.GetHWND(), false);
  if (const std::optional<CDisplayRequest> request = ScreenModeRequest(mode)) {
    if (display_.SetDisplayMode(request->type, kLogicalWidth, kLogicalHeight, request->depth) != 0) {
      return false;
    }
  }
  RedrawAll();
  system.SendMessage(window_.GetHWND(), kMsgDisplayModeChanged, 0, static_cast<LPARAM>(mode));
  return true;
}

int CGameWindow::ConfirmExit() {
  // A run that is already ending (a close answered before) and a logout are not asked about.
  if (GetSystemConfig().IsValidExitDialog && application_->IsRunning() && !platform::IsTerminationRequested()) {
    const CGameDescription* description = GetCurrentGameDescription();
    std::string text = Utf8ToCp932("%s を終了します。\nよろしいですか？");
    text.replace(text.find("%s"), 2, description != nullptr ? description->productTitle : std::string());
    const int answer = ShowShellBox(window_.GetHWND(), std::move(text), Utf8ToCp932("終了確認"),
                                    MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDYES);
    if (answer != IDYES && !platform::IsTerminationRequested()) {
      return 1;
    }
  }
  application_->SetRunning(false);
  return 0;
}
