/*
 * Answers the main window's messages for the game window and carries out its menu commands.
 * HandleMessage picks the case and hands the longer ones to a helper, whose return value becomes
 * the answer to the message. A screen mode change takes two trips: a menu command, Alt+Enter or
 * the maximise box stores the mode and posts a change, and OnSettingChanged switches the display
 * when that message comes back. Painting depends on running_, which the main loop sets, and on
 * whether an error is shown; sizing_ marks the time in which the class itself works out or sets a
 * window size.
 */
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "01-platform/AtomicFileWriter.h"
#include "01-platform/CodePage.h"
#include "01-platform/WindowSystem.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/Folders.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/system/CFrameTimer.h"
#include "02-base/system/ShellServices.h"
#include "03-image/codecs/ImageFormat.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/Application.h"
#include "07-app/FileNameDialog.h"
#include "07-app/ProgramMessages.h"
#include "07-app/ShellBox.h"
#include "07-app/TextViewer.h"
#include "07-app/Window.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "07-app/game/GameDescription.h"
#include "07-app/game/GameWindow.h"
#include "07-app/game/MainMenu.h"
#include "07-app/game/ScreenModes.h"
#include "07-app/game/WindowSizing.h"
#include "07-app/userdata/UserDataFolder.h"

using namespace platform;

namespace {

// The low word of WM_ACTIVATE is the state and the high word tells whether the window is
// minimised. A minimised window that is activated (low word 1, high word non-zero) therefore
// counts as inactive, and nothing is drawn for it.
bool IsActivation(WPARAM wParam) {
  const std::uint16_t state = LoWord(wParam);
  return HiWord(wParam) == 0 && (state == WA_ACTIVE || state == WA_CLICKACTIVE);
}

// The picture as a BMP, PNG or JPEG file chosen by the extension: 0 written.
int SavePicture(const CPixelBuffer& picture, const std::string& path) {
  std::string extension = GetExtension(path);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // the bytes of a Japanese name can be where char is signed.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const ImageFormat format = ImageFormatFromExtension(extension);
  // TGA is a known format but not one that is saved here. The dialog's "All Files" filter lets the
  // player type any extension, so an unsuitable one ends here as a failure before a file is
  // touched.
  if (format == ImageFormat::kUnknown || format == ImageFormat::kTga) {
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  // The whole picture is encoded in memory first, so a failed encoding leaves a file already at
  // that path as it was.
  if (EncodeImage(format, picture, bytes) != 0) {
    return 1;
  }
  const AtomicWriteOutcome outcome = WriteFileAtomically(CPath(path).GetFullPath(), std::as_bytes(std::span(bytes)));
  return outcome.result == AtomicWriteResult::kOk ? 0 : 1;
}

// The about box's notices of the libraries the program carries.
constexpr const char* kLibraryNotices[] = {
    "libogg - Copyright (c) Xiph.Org Foundation",
    "libvorbis - Copyright (c) Xiph.Org Foundation",
    "libtheora - Copyright (c) Xiph.Org Foundation",
    "zlib - Copyright (c) Jean-loup Gailly and Mark Adler",
    "libpng - Copyright (c) the PNG Reference Library Authors",
    "libjpeg - This software is based in part on the work of the Independent JPEG Group",
};

}  // namespace

int& CaptureSaveFilterIndex() {
  // Starts at 3, the JPEG entry, which matches the dialog's default extension "jpg". The static
  // lives as long as the process, so the returned reference may be read and assigned at any time
  // in the run.
  static int index = 3;
  return index;
}

int CGameWindow::HandleMessage(WindowHandle, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  const CSystemConfig& config = GetSystemConfig();
  switch (message) {
    case WM_SIZE:
      return OnSize(wParam);
    case WM_ACTIVATE:
      return OnActivate(wParam);
    case WM_PAINT:
      return OnPaint();
    case WM_QUERYENDSESSION:
      // ConfirmExit gives 1 for a refusal and 0 for consent, which turn into -1 and 1 here. The
      // refusal is not a plain 0 because 0 is also the answer for messages this method leaves
      // alone.
      return ConfirmExit() != 0 ? -1 : 1;
    case WM_ERASEBKGND:
      return OnEraseBackground();
    case WM_ENDSESSION:
      // These are the closing steps of Run, in the same order: the scenes end first, then the
      // noise-cut sound stops, then the share data is saved. They have to be done here because
      // std::exit below does not unwind the stack, so neither the rest of Run nor the destructors
      // of objects on the stack would follow.
      Shutdown();
      application_->SetRunning(false);
      ReleaseNoiseCut();
      SaveShareData();
      application_->RunExitStep();
      GetWindowSystem().DestroyWindow(window_.GetHWND());
      // The ending session takes the process with it; nothing of the run may go on without its window.
      std::exit(0);
    case WM_ACTIVATEAPP:
      applicationActive_ = wParam != 0;
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
      // Shift frees the window from the 4:3 rule, so the aspect told to the desktop is renewed
      // when the key goes down or up. With Alt held, the same key arrives as a WM_SYSKEY message,
      // hence the extra cases.
      if (wParam == VK_SHIFT) {
        UpdateSizingAspect();
      }
      return 0;
    case WM_POWER:
      if (wParam == PWR_SUSPENDREQUEST) {
        return config.IsCancelSleep ? -1 : 1;
      }
      return 0;
    case WM_SYSKEYUP:
      if (wParam == VK_SHIFT) {
        UpdateSizingAspect();
      }
      if (wParam != VK_RETURN) {
        return 0;
      }
      // Alt+Enter: from either full screen back to the window, from the window to full screen.
      if (CWindow::GetCurrentDisplayMode() == kDisplayModeWindow) {
        ToggleFullScreen();
      } else {
        SetScreenMode(kScreenModeWindow);
      }
      return 1;
    case WM_COMMAND:
      return OnCommand(LoWord(wParam));
    case WM_SYSCOMMAND:
      return OnSystemCommand(wParam);
    case WM_INITMENU:
      OnInitMenu(wParam);
      return 0;
    case WM_SIZING:
      return OnSizing(wParam, lParam);
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMQUERYSUSPEND && config.IsCancelSleep) {
        return static_cast<int>(BROADCAST_QUERY_DENY);
      }
      return 0;
    case WM_IME_NOTIFY:
      // The input method's status window stays closed.
      return wParam == IMN_OPENSTATUSWINDOW ? 1 : 0;
    case kMsgConfigChanged:
      // The sender packs the setting's code into wParam and its new value into lParam.
      return OnSettingChanged(static_cast<int>(wParam), static_cast<int>(lParam));
    case kMsgRedrawFrame:
      RedrawAll();
      display_.Present(nullptr);
      return 1;
    default:
      return 0;
  }
}

void CGameWindow::FillClientBlack() { GetWindowSystem().FillClient(window_.GetHWND(), 0xFF000000u); }

int CGameWindow::OnActivate(WPARAM wParam) {
  const bool active = IsActivation(wParam);
  // The keys held come anew with the focus.
  UpdateSizingAspect();
  // Before the main loop has started there may be no scene to draw, and while an error is shown
  // none should run, so the client area is filled with black instead.
  if (running_ && !IsErrorShown()) {
    if (active) {
      RedrawAll();
      // In window mode the fresh frame is shown at once. In the full-screen modes showing it is
      // left to the main loop, which presents the scene on each active pass.
      if (CWindow::GetCurrentDisplayMode() == kDisplayModeWindow) {
        display_.Present(nullptr);
      }
      // Makes the next pass count as 17 ms, however long the activation and the redraw took.
      RequestTimeReset();
    }
  } else {
    FillClientBlack();
  }
  // Set after the redraw; from here on the main loop takes its active or its waiting branch by
  // this flag.
  windowActive_ = active;
  if (active && GetSystemConfig().IsAutoPause) {
    // The pause must not come back as a burst of late frames.
    GetMainFrameTimer().Resynchronize();
  }
  return 0;
}

int CGameWindow::OnPaint() {
  if (!running_ || IsErrorShown()) {
    FillClientBlack();
    return 1;
  }
  // Shows the back buffer as it stands: the scene is neither updated nor drawn again, so a paint
  // message costs no game time.
  display_.Present(nullptr);
  return 0;
}

int CGameWindow::OnEraseBackground() {
  if (window_.IsModeSwitching() || !running_ || IsErrorShown()) {
    return 0;
  }
  const int mode = CWindow::GetCurrentDisplayMode();
  // An inactive full screen is answered as erased without presenting anything.
  if ((mode == kDisplayModeFullScreen || mode == kDisplayModeVirtualFullScreen) && !windowActive_) {
    return 1;
  }
  // With the application in the background the main loop may be pausing and presenting nothing, so
  // an uncovered part of the window is filled again from the back buffer here.
  if (!window_.IsMinimized() && !applicationActive_) {
    display_.Present(nullptr);
  }
  return 1;
}

int CGameWindow::OnSize(WPARAM kind) {
  if (kind == SIZE_MAXIMIZED && !window_.IsModeSwitching() && CWindow::GetCurrentDisplayMode() == kDisplayModeWindow) {
    // The desktop maximised the window itself, as the maximise box asks: the game's full screen stands for it.
    ToggleFullScreen();
    return 0;
  }
  // sizing_ is set while KeepResizedClientAt4x3 resizes the window, so the size message its own
  // request causes does not start a second correction.
  if (GetSystemConfig().IsLockWindowSize || window_.IsModeSwitching() || sizing_) {
    return 0;
  }
  RequestTimeReset();
  // The old size has to be read before OnClientResized, which brings these same parameters up to
  // the new size; read afterwards, old and new would be equal and the 4:3 correction would be
  // skipped.
  const int oldWidth = window_.GetParams().clientWidth;
  const int oldHeight = window_.GetParams().clientHeight;
  window_.OnClientResized();
  if (kind == SIZE_RESTORED) {
    KeepResizedClientAt4x3(oldWidth, oldHeight);
  }
  return 0;
}

// The 4:3 rule of a drag (OnSizing), which the desktop is told in advance: a window manager keeps the aspect itself
// while it sizes the window (UpdateSizingAspect), and a size request in the middle of its drag would end the drag.
// One that does not keep it resizes the window without asking first, so the rule is applied to the size the resize
// ended with: the client area is sized again when the player changed it to a size off 4:3.
void CGameWindow::KeepResizedClientAt4x3(int oldWidth, int oldHeight) {
  const int width = window_.GetParams().clientWidth;
  const int height = window_.GetParams().clientHeight;
  // Leaves the size alone outside window mode, when nothing changed, while Shift is held, or when
  // the shape is right already. A client going from 800x600 to 1000x600 passes on to the
  // correction, since 1000 * 3 = 3000 is not 600 * 4 = 2400.
  if (CWindow::GetCurrentDisplayMode() != kDisplayModeWindow || window_.IsMinimized() ||
      (width == oldWidth && height == oldHeight) || GetWindowSystem().IsKeyDown(VK_SHIFT) ||
      IsClientAt4x3(width, height)) {
    return;
  }
  const ScreenRect client{0, 0, width, height};
  const ScreenRect outer = window_.ComputeWindowRectFor(client);
  // The rule works on the outer rectangle, as in a drag, while the aspect concerns the client
  // area. The two callbacks translate between them: the first measures the client area inside an
  // outer rectangle, the second gives the outer rectangle for a client size. No edge is reported
  // after the fact, so it is derived from the old and new sizes.
  const ScreenRect sized = KeepClientAt4x3(
      outer, EdgeOfResize(oldWidth, oldHeight, width, height),
      [this](const ScreenRect& r) {
        ScreenRect measured = r;
        window_.MeasureClientRect(measured);
        return measured;
      },
      [this](int w, int h) {
        return window_.ComputeWindowRectFor(ScreenRect{0, 0, w, h});
      });
  ScreenRect sizedClient = sized;
  window_.MeasureClientRect(sizedClient);
  // A result equal to the present size asks for nothing, which avoids a needless resize.
  if (sizedClient.Width() != width || sizedClient.Height() != height) {
    sizing_ = true;
    window_.SetClientSize(sizedClient.Width(), sizedClient.Height());
    sizing_ = false;
  }
}

// The client area keeps the picture's 4:3 while the player drags the frame, unless Shift is held (OnSizing).
void CGameWindow::UpdateSizingAspect() {
  const bool free = GetWindowSystem().IsKeyDown(VK_SHIFT);
  const CWindowParams& params = window_.GetParams();
  // While Shift is held 0 by 0 is passed in place of the logical size, which lifts the fixed
  // ratio.
  GetWindowSystem().SetSizingAspect(window_.GetHWND(), free ? 0 : params.logicalWidth, free ? 0 : params.logicalHeight);
}

int CGameWindow::OnSizing(WPARAM edge, LPARAM rectPointer) {
  // WM_SIZING passes a pointer to the proposed outer rectangle, and what is written back through
  // it becomes the window's new rectangle.
  auto* rect = reinterpret_cast<ScreenRect*>(rectPointer);
  if (rect == nullptr) {
    return 0;
  }
  sizing_ = true;
  if (GetSystemConfig().IsLockWindowSize) {
    const CWindowParams& params = window_.GetParams();
    // With the size locked, the proposal is overwritten with the outer size of the present client
    // area, measured from its left and top. If that outer size were 816x639 and left were 100,
    // right would become 916 wherever the mouse is.
    const ScreenRect outer = window_.ComputeWindowRectFor(ScreenRect{0, 0, params.clientWidth, params.clientHeight});
    rect->right = rect->left + outer.Width();
    rect->bottom = rect->top + outer.Height();
  } else if (!GetWindowSystem().IsKeyDown(VK_SHIFT)) {
    *rect = KeepClientAt4x3(
        *rect, static_cast<int>(edge),
        [this](const ScreenRect& r) {
          ScreenRect measured = r;
          window_.MeasureClientRect(measured);
          return measured;
        },
        [this](int w, int h) {
          return window_.ComputeWindowRectFor(ScreenRect{0, 0, w, h});
        });
  }
  sizing_ = false;
  return 0;
}

void CGameWindow::OnInitMenu(WPARAM menu) {
  const std::uint16_t windowMenu = GetWindowSystem().GetMenu(window_.GetHWND());
  // WM_INITMENU also comes for other menus, such as the window's system menu; only the main menu
  // bar has the items set below.
  if (windowMenu == 0 || menu != windowMenu) {
    return;
  }
  // Time spent with the menu open must not reach the game, so the next pass counts as one frame.
  RequestTimeReset();
  const CDisplayCapabilities& capabilities = GetDisplayCapabilities();
  CMainMenuFacts facts;
  facts.full16 = capabilities.full16;
  facts.full24 = capabilities.full24;
  facts.full32 = capabilities.full32;
  facts.screenMode = GetSystemConfig().ScreenMode;
  // The live client size describes the window only while it is a window and not minimised.
  // Otherwise the stored size is used, so the menu still judges the size the window has when it
  // returns.
  if (CWindow::GetCurrentDisplayMode() == kDisplayModeWindow && !window_.IsMinimized()) {
    const ScreenSize client = window_.GetClientSize();
    facts.clientWidth = client.width;
    facts.clientHeight = client.height;
  } else {
    facts.clientWidth = window_.GetParams().clientWidth;
    facts.clientHeight = window_.GetParams().clientHeight;
  }
  facts.readMeExists = IsFile(CPath(GetBaseDirectory() + "ReadMe.txt"));
  facts.infoExists = IsFile(CPath(GetSystemDataFolder() + "Info.txt"));
  ApplyMainMenuStates(windowMenu, facts);
}

int CGameWindow::OnSystemCommand(WPARAM command) {
  const CSystemConfig& config = GetSystemConfig();
  // Windows uses the low four bits of a system command internally, so they are masked off before
  // comparing. A double click on the title bar can send 0xF032, which becomes 0xF030, SC_MAXIMIZE.
  switch (command & 0xFFF0u) {
    case SC_MAXIMIZE:
      ToggleFullScreen();
      return 1;
    case SC_CLOSE:
      // A refusal gives 1, the same answer as a command dealt with here; consent gives 0, with the
      // application's running flag already cleared.
      return ConfirmExit();
    case SC_SCREENSAVE:
      return config.IsCancelScreenSave ? 1 : 0;
    case SC_MONITORPOWER:
      return config.IsCancelMonitorOff ? 1 : 0;
    default:
      return 0;
  }
}

int CGameWindow::OnCommand(int id) {
  switch (id) {
    case kCmdCopyScreen:
      CopyScreenToClipboard();
      return 1;
    case kCmdSaveScreen:
      SaveScreenToFile();
      return 1;
    case kCmdExit:
      // The result is not needed: on consent the running flag is cleared and the main loop ends by
      // itself, on refusal the game goes on.
      ConfirmExit();
      return 1;
    case kCmdFullScreen32:
      // The five mode commands only store the mode and post its change. Choosing the mode already
      // set does nothing, as SetScreenMode returns early.
      SetScreenMode(kScreenModeFull32);
      return 0;
    case kCmdFullScreen24:
      SetScreenMode(kScreenModeFull24);
      return 0;
    case kCmdFullScreen16:
      SetScreenMode(kScreenModeFull16);
      return 0;
    case kCmdVirtualFullScreen:
      SetScreenMode(kScreenModeVirtual);
      return 0;
    case kCmdWindow:
      SetScreenMode(kScreenModeWindow);
      return 0;
    case kCmdStandardSize:
      window_.SetClientSize(800, 600);
      return 1;
    case kCmdVolumeControl:
      OpenVolumeControl();
      return 1;
    case kCmdReadMe:
      ShowTextFile("ReadMe", GetProgramDirectory() + "ReadMe.txt");
      return 1;
    case kCmdDiagnosis:
      ShowTextFile("診断情報", GetSystemDataFolder() + "Info.txt");
      return 1;
    case kCmdWebSite:
      OpenWebSite();
      return 1;
    case kCmdOpenInstallFolder:
      OpenFolderInExplorer(CPath(GetProgramDirectory()));
      return 1;
    case kCmdOpenUserDataFolder:
      OpenFolderInExplorer(CPath(GetSystemDataFolder()));
      return 1;
    case kCmdAbout:
      ShowAboutBox();
      return 1;
    default:
      return 0;
  }
}

int CGameWindow::OnSettingChanged(int code, int value) {
  const CSystemConfig& config = GetSystemConfig();
  switch (code) {
    case kChangeBaseFPS:
      GetMainFrameTimer().Start(static_cast<std::uint32_t>(value));
      return 1;
    case kChangeNoiseCut:
      // The buffer exists only if InitDisplay made one. The setting starts or stops it but does
      // not release it; that is left to ReleaseNoiseCut.
      if (noiseCut_ != nullptr) {
        if (SoundAvailable && value != 0) {
          noiseCut_->Play();
        } else {
          noiseCut_->Stop();
        }
      }
      return 1;
    case kChangeCancelScreenSave:
    case kChangeCancelSleep:
    case kChangeCancelMonitorOff:
      // The desktop is asked in advance, so each change is passed on at once.
      power_.Apply(config);
      return 0;
    case kChangeLockWindowSize:
      window_.SetLockWindowSize(value != 0);
      return 0;
    case kChangeScreenMode:
      // A mode chosen during the run is the one the file keeps.
      ForgetStoredScreenMode();
      // Before the main loop runs there is nothing to switch here, since InitDisplay sets the
      // first mode from the configuration itself.
      if (running_) {
        ApplyScreenMode(value);
      }
      return 0;
    case kChangeSmoothScreen:
      // The whole frame is drawn again and shown at once, so the new smoothing is visible even
      // while the main loop is pausing.
      RedrawAll();
      display_.Present(nullptr);
      return 0;
    case kChangeFullVirtualMode:
      window_.SetFullVirtualMode(value);
      return 0;
    case kChangeFullVirtualPos:
      // A position is a pair and does not fit the single value of the message, so it is read from
      // the configuration, which must be updated before the change is announced. The size below
      // works the same way.
      window_.SetFullVirtualPos(config.FullVirtualX, config.FullVirtualY);
      return 0;
    case kChangeFullVirtualSize:
      window_.SetFullVirtualSize(config.FullVirtualW, config.FullVirtualH);
      return 0;
    default:
      return 0;
  }
}

void CGameWindow::CopyScreenToClipboard() {
  if (const CPixelBuffer* picture = display_.GetBackBuffer()) {
    picture->CopyToClipboard();
  }
}

void CGameWindow::SaveScreenToFile() {
  CFileNameDialog dialog;
  dialog.title = Utf8ToCp932("画面を保存");
  dialog.filter = {{"BMP File(*.bmp)", "*.bmp"},
                   {"PNG File(*.png)", "*.png"},
                   {"JPEG File(*.jpg)", "*.jpg"},
                   {"All Files(*.*)", "*.*"}};
  dialog.defaultExtension = "jpg";
  dialog.filterIndex = CaptureSaveFilterIndex();
  dialog.owner = window_.GetHWND();
  const int chosen = dialog.AskSaveFileName();
  // Remembered even when the player cancels, so the next dialog opens with the type last shown.
  CaptureSaveFilterIndex() = dialog.resultFilterIndex;
  if (chosen == 0) {
    return;
  }
  const CPixelBuffer* picture = display_.GetBackBuffer();
  // A missing back buffer, an unsuitable extension, a failed encoding and a failed write all end
  // in the same error box.
  if (picture == nullptr || SavePicture(*picture, dialog.resultPath) != 0) {
    ShowShellError(window_.GetHWND(), "画面の保存に失敗しました。");
  }
}

void CGameWindow::OpenVolumeControl() {
  CSystemConfig& config = GetSystemConfig();
  if (config.ScreenMode != kScreenModeWindow) {
    // The window comes back first, so that the volume control is not hidden behind the full screen.
    config.ScreenMode = kScreenModeWindow;
    // Sent rather than posted as SetScreenMode does, because the switch has to be done before the
    // program below starts. FullMode is left alone, so Alt+Enter can still go back to the player's
    // full screen.
    SendConfigChange(kChangeScreenMode, kScreenModeWindow);
  }
  if (RunProgram("pavucontrol", false) != 0) {
    ShowShellError(nullptr, "ボリュームコントロールの起動に失敗しました。");
  }
}

void CGameWindow::ShowTextFile(const char* utf8Title, const std::string& path) {
  CTextViewer viewer;
  viewer.SetWindowIcons(window_.GetParams().largeIcon, window_.GetParams().smallIcon);
  viewer.Run(Utf8ToCp932(utf8Title), window_.GetHWND(), CPath(path));
}

void CGameWindow::OpenWebSite() {
  // The user's preferred browser opens the page; there is no second program to fall back on here.
  if (RunRegisteredProgram("iexplore.exe", kWebSiteAddress) != 0) {
    ShowShellError(nullptr,
                   std::string("Webサイト ") + kWebSiteAddress +
                       " を開けません。\nコンピュータにWebブラウザが正しくインストールされているか確認してください。");
  }
}

void CGameWindow::ShowAboutBox() {
  const CGameDescription* description = GetCurrentGameDescription();
  std::string text;
  // Without a current description the box still opens and lists just the libraries.
  if (description != nullptr) {
    text = description->titleWithVersion + "\n\n" + description->engineBanner + "\n" + description->credits + "\n" +
           description->rightsNotice + "\n";
  }
  text += "\nUsing Library:\n";
  for (const char* notice : kLibraryNotices) {
    // The notices are plain ASCII, so they can join the description's Shift-JIS texts without
    // conversion.
    text += notice;
    text += "\n";
  }
  BoxRequest request;
  request.owner = window_.GetHWND();
  request.text = std::move(text);
  request.title = Utf8ToCp932("バージョン情報");
  // MB_USERICON makes the box take its picture from userIcon instead of a standard symbol, so the
  // two settings belong together.
  request.style = MB_OK | MB_USERICON | MB_SETFOREGROUND;
  request.userIcon = 186;
  ShowMessageBox(request);
}
