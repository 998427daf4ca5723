/*
 * Plays one movie as a scene and pops itself off the manager at the end. Attach opens the movie,
 * picks one of two drawing paths and starts playback; Update then moves the fade and watches for
 * the end, while HandleMessage turns input into Skip calls. In the direct path the movie draws
 * straight into the back buffer and Draw advances it; otherwise PrepareDraw advances it and Draw
 * stretches its picture onto the target. Both paths gather what changed in drawRect_, which
 * Present hands over and clears. Attach also changes the game time flag and the frame timer, which
 * Detach sets back.
 */
#include "13-stage/CTimedScene.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/system/CFrameTimer.h"
#include "02-base/system/Clock.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/display/Display.h"
#include "03-image/display/PresentScaler.h"
#include "03-image/draw/FillRectTransformed.h"
#include "07-app/ProgramMessages.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/GameClock.h"
#include "08-media/channel/CSoundGroup.h"
#include "08-media/channel/SoundLaws.h"
#include "08-media/movie/CTheoraMoviePlayer.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/StageScreenSize.h"

namespace {

constexpr int kTimedSceneFileId = 20591;
constexpr int kBackspace = 8;

struct PlacementLines {
  int badWord;
  int badKind;
};

// An int, or one of the three keywords standing for 0, half and the whole of the extent.
int PlacementValue(const CScriptValue& value, int extent, const char* low, const char* middle, const char* high,
                   PlacementLines lines) {
  // An int is taken as it stands, with no range check, so a negative or oversized value can place
  // the picture partly or wholly off the screen.
  if (value.GetKind() == kKindInt) {
    return value.GetInt();
  }
  if (value.GetKind() != kKindString) {
    RaiseInternalError(kTimedSceneFileId, lines.badKind);
  }
  const std::string& word = value.GetString();
  if (word == middle) {
    return extent / 2;
  }
  if (word == low) {
    return 0;
  }
  if (word == high) {
    return extent;
  }
  RaiseInternalError(kTimedSceneFileId, lines.badWord);
}

// Allows a difference of one epsilon at most, since the direct path passes no scale to the movie.
bool IsOne(double v) { return std::fabs(v - 1.0) <= 0x1p-52; }

}  // namespace

CTimedScene::CTimedScene(const CPath& path, int openMode, bool smooth)
    : path_(path),
      openMode_(openMode),
      smooth_(smooth),
      x_(MakeStringValue("Center")),
      y_(MakeStringValue("Middle")),
      anchorX_(MakeStringValue("Center")),
      anchorY_(MakeStringValue("Middle")) {}

CTimedScene::~CTimedScene() { LeaveChain(); }

void CTimedScene::SetPlacement(const CScriptValue& x, const CScriptValue& y, const CScriptValue& anchorX,
                               const CScriptValue& anchorY) {
  x_ = x;
  y_ = y;
  anchorX_ = anchorX;
  anchorY_ = anchorY;
}

void CTimedScene::SetScale(double scaleX, double scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
}

// Copies the settings only: the copy has no open movie, manager or fade and starts from the
// beginning once attached.
std::unique_ptr<CScene> CTimedScene::Clone() const {
  auto copy = std::make_unique<CTimedScene>(path_, openMode_, smooth_);
  copy->skippable_ = skippable_;
  copy->fitToScreen_ = fitToScreen_;
  copy->SetPlacement(x_, y_, anchorX_, anchorY_);
  copy->SetScale(scaleX_, scaleY_);
  copy->background_ = background_;
  return copy;
}

// The fade lowers the music volume linearly before the conversion: fade 250 at volume 80 gives
// 0.75 * 80 * 0.01 = 0.6, and a fade above 999 gives factor 0.
int CTimedScene::VolumeFor(std::int32_t fade, int musicVolume) {
  const double level = fade > 999 ? 1.0 : fade * 0.001;
  return FactorToDirectSoundVolume((1.0 - level) * musicVolume * 0.01);
}

void CTimedScene::UpdateVolume() { movie_.SetVolume(VolumeFor(fade_, GetSystemConfig().BGMVolume)); }

// With a screen 1280 wide, a picture 640 wide, scale 0.5 and "Center" for both, x is 640 and ax is
// 320, so left is 640 - 160 = 480 and right is 480 + 320 = 800.
CRectF CTimedScene::PlacedRect(int width, int height) const {
  const int x = PlacementValue(x_, screenRect_.right, "Left", "Center", "Right", {672, 675});
  const int y = PlacementValue(y_, screenRect_.bottom, "Top", "Middle", "Bottom", {686, 689});
  const int ax = PlacementValue(anchorX_, width, "Left", "Center", "Right", {700, 703});
  const int ay = PlacementValue(anchorY_, height, "Top", "Middle", "Bottom", {714, 717});
  // The picture is scaled around its anchor, which lands on (x, y).
  const double left = x - ax * scaleX_;
  const double top = y - ay * scaleY_;
  return CRectF{left, top, left + width * scaleX_, top + height * scaleY_};
}

void CTimedScene::Attach(CSceneManager& manager) {
  owner_ = &manager;
  if (!registered_) {
    manager.Add(0, this);
    registered_ = true;
  }
  GetGameTimeFlags().moviePlaying = true;
  const platform::ScreenSize size = GetStageScreenSize();
  screenRect_ = CRect{0, 0, size.width, size.height};
  const CSystemConfig& config = GetSystemConfig();
  // Given before opening, so that a program without sound opens the movie silent.
  movie_.SetAudioEnabled(IsSoundAvailable());
  if (path_.GetText().empty() || movie_.Open(path_, openMode_) != 0) {
    throw CException_Movie();
  }
  movie_.SetMute(!config.IsPlayBGM);
  fade_ = 0;
  UpdateVolume();
  CDisplay* display = GetCurrentDisplay();
  CPixelBuffer* back = display != nullptr ? display->GetBackBuffer() : nullptr;
  if (back != nullptr) {
    FillRectUnclipped(nullptr, background_, *back);
  }
  const int fps = movie_.GetFrameRate();
  CFrameTimer& timer = GetMainFrameTimer();
  // The timer is only slowed here: a 24 fps movie brings a 60 fps timer down to 24, while a 60 fps
  // movie leaves a 30 fps timer alone.
  if (fps > 0 && static_cast<std::uint32_t>(fps) < timer.GetFps()) {
    timer.Start(static_cast<std::uint32_t>(fps));
  }
  elapsed_ = 0;
  phaseTime_ = 0;
  phase_ = kPlaying;
  windowActive_ = true;
  drawRect_ = screenRect_;
  lastFrame_ = -1;
  direct_ = false;
  movieRect_ = CRect();
  // Direct drawing needs an unscaled picture, a back buffer and the Theora player, because that
  // player is given just a target and a top left corner. Everything else goes through the
  // stretching path.
  if (!fitToScreen_ && IsOne(scaleX_) && IsOne(scaleY_) && back != nullptr &&
      movie_.GetPlayerType() == CMoviePlayer::kTheoraPlayer) {
    int w = 0;
    int h = 0;
    movie_.GetSize(&w, &h);
    const CRectF placed = PlacedRect(w, h);
    const int left = static_cast<int>(placed.left);
    const int top = static_cast<int>(placed.top);
    if (auto* theora = dynamic_cast<CTheoraMoviePlayer*>(&movie_.GetPlayer())) {
      theora->SetTarget(back, left, top);
      CRect::Intersect(CRect{left, top, left + w, top + h}, screenRect_, movieRect_);
      direct_ = true;
      directTarget_ = back;
      directGeneration_ = display->GetBackBufferGeneration();
      directX_ = left;
      directY_ = top;
    }
  }
  movie_.Play();
}

void CTimedScene::LeaveChain() {
  if (registered_) {
    // Cleared before the removal, so that repeated calls from End, Suspend and the destructor
    // remove the scene just once.
    registered_ = false;
    if (owner_ != nullptr) {
      owner_->Remove(this);
    }
  }
}

void CTimedScene::End() {
  movie_.Close();
  LeaveChain();
  Clear();
}

void CTimedScene::Suspend() { LeaveChain(); }

void CTimedScene::Resume() {
  if (!registered_ && owner_ != nullptr) {
    owner_->Add(0, this);
    registered_ = true;
  }
}

// Undoes what Attach did to global state. The rate comes from the configuration, not from a saved
// value, and is raised to at least 1 so that the timer is not started with a zero or negative
// rate.
void CTimedScene::Detach() {
  GetGameTimeFlags().moviePlaying = false;
  GetMainFrameTimer().Start(static_cast<std::uint32_t>(std::max(GetSystemConfig().BaseFPS, 1)));
}

void CTimedScene::PopSelf() {
  if (owner_ != nullptr) {
    owner_->PopScene(std::string());
  }
}

void CTimedScene::Update(std::uint32_t elapsedMs) {
  if (finished_) {
    PopSelf();
    return;
  }
  // While auto-paused neither the fade nor elapsed_ moves, so the time away does not count towards
  // the skip guard.
  if (GetSystemConfig().IsAutoPause && !windowActive_) {
    return;
  }
  // The cap keeps the cast from turning a huge step negative and the fade sums from overflowing;
  // elapsed_ is added in 64 bits and stays at INT32_MAX once there.
  const std::int32_t ms = static_cast<std::int32_t>(std::min<std::uint32_t>(elapsedMs, 1000000));
  elapsed_ = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{elapsed_} + ms, INT32_MAX));
  if (owner_ != nullptr) {
    if (CSoundManager* sound = owner_->GetSoundManager()) {
      sound->AdvanceTime(elapsedMs);
    }
  }
  if (phase_ == kFadingOut) {
    fade_ += ms;
    if (fade_ >= kFadeMs) {
      fade_ = kFadeMs;
      finished_ = true;
    }
    UpdateVolume();
  } else if (phase_ == kFadingIn) {
    fade_ -= ms;
    if (fade_ <= 0) {
      fade_ = 0;
      phase_ = kPlaying;
    }
    UpdateVolume();
  }
  if (!movie_.IsPlaying()) {
    PopSelf();
  }
}

void CTimedScene::Skip() {
  if (elapsed_ < kSkipGuardMs || !skippable_) {
    return;
  }
  // fade_ is left as it is, so a reversal continues from the level reached: a fade-out turned back
  // at 400 needs 400 ms to return to full picture and sound.
  phase_ = phase_ == kFadingOut ? kFadingIn : kFadingOut;
  phaseTime_ = GetTimeMs();
}

int CTimedScene::HandleMessage(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                               platform::LPARAM /*lParam*/) {
  const CSystemConfig& config = GetSystemConfig();
  switch (message) {
    case platform::WM_ACTIVATE: {
      const std::uint32_t state = static_cast<std::uint32_t>(wParam & 0xFFFF);
      // The high word is nonzero for a minimised window, which counts as inactive even when the
      // state says active.
      windowActive_ = (state == platform::WA_ACTIVE || state == platform::WA_CLICKACTIVE) && (wParam >> 16) == 0;
      if (windowActive_) {
        movie_.Resume();
        // A movie muted because music is off stays muted.
        movie_.SetMute(!config.IsPlayBGM);
        movie_.Hook();
      } else {
        if (config.IsAutoPause) {
          movie_.Pause();
        }
        if (config.IsAutoMute) {
          movie_.SetMute(true);
        }
      }
      break;
    }
    case platform::WM_INITMENU:
      windowActive_ = false;
      movie_.Pause();
      break;
    case platform::WM_EXITMENULOOP:
      windowActive_ = true;
      movie_.Resume();
      break;
    case platform::WM_LBUTTONDOWN:
      // Skip is a toggle, so the phase test gives each button its direction: the left one can only
      // start a fade-out, the right one only reverse it.
      if (phase_ != kFadingOut) {
        Skip();
      }
      break;
    case platform::WM_RBUTTONDOWN:
      if (phase_ == kFadingOut) {
        Skip();
      }
      break;
    case platform::WM_MOUSEWHEEL: {
      const int steps = platform::WheelNotches(wParam);
      if ((steps < 0 && phase_ != kFadingOut) || (steps > 0 && phase_ == kFadingOut)) {
        Skip();
      }
      break;
    }
    case kMsgConfigChanged:
      if (wParam == kChangePlayBGM) {
        movie_.SetMute(!config.IsPlayBGM);
      } else if (wParam == kChangeBGMVolume) {
        UpdateVolume();
      }
      break;
    case kMsgKeyPressed:
      // Backspace works in both directions; any other key only starts a fade-out.
      if (wParam == kBackspace || phase_ != kFadingOut) {
        Skip();
      }
      break;
    default:
      break;
  }
  return 0;
}

void CTimedScene::PrepareDraw(const CTransform2D& /*transform*/) {
  // In direct mode Draw advances the movie, as it must first follow the back buffer; updating here
  // too could write into a freed one.
  if (!direct_) {
    movie_.Update();
  }
}

void CTimedScene::FillFade(CPixelBuffer& target, const CRect& clip, const CRect& area) {
  if (phase_ == kPlaying || area.IsEmpty()) {
    return;
  }
  // The fade becomes the alpha of the background colour: fade 500 gives 500 * 255 / 1000 = 127,
  // about half covered.
  const std::uint32_t alpha = static_cast<std::uint32_t>(std::clamp(fade_ * 255 / 1000, 0, 255));
  const std::uint32_t colour = (background_ & 0x00FFFFFFu) | (alpha << 24);
  CPlacement2D at(area.left, area.top);
  FillRectTransformed(target, at.GetTransform(), colour, area.right - area.left, area.bottom - area.top, 1, 1, &clip);
}

bool CTimedScene::FollowBackBuffer() {
  CDisplay* display = GetCurrentDisplay();
  CPixelBuffer* back = display != nullptr ? display->GetBackBuffer() : nullptr;
  if (back == nullptr) {
    return false;
  }
  if (back != directTarget_ || display->GetBackBufferGeneration() != directGeneration_) {
    // A display mode change made a new back buffer and freed the old one (the new one often at the same address):
    // the movie draws into the new one, on the background it lost.
    FillRectUnclipped(nullptr, background_, *back);
    if (auto* theora = dynamic_cast<CTheoraMoviePlayer*>(&movie_.GetPlayer())) {
      theora->SetTarget(back, directX_, directY_);
    }
    directTarget_ = back;
    directGeneration_ = display->GetBackBufferGeneration();
    // The new buffer must be presented in full, and resetting lastFrame_ keeps Draw from treating
    // the current frame as already shown.
    drawRect_ = screenRect_;
    lastFrame_ = -1;
  }
  return true;
}

void CTimedScene::Draw(CPixelBuffer& target, const CTransform2D& /*transform*/, const CRect& clip) {
  CRect shown;
  if (direct_) {
    if (!FollowBackBuffer()) {
      return;
    }
    const std::int32_t frame = movie_.Update();
    // An unchanged frame is left alone: the fade is blended into the same buffer that holds the
    // picture, so filling again would cover it twice.
    if (frame == lastFrame_) {
      return;
    }
    lastFrame_ = frame;
    CRect::Intersect(movieRect_, screenRect_, shown);
    FillFade(target, clip, shown);
  } else {
    const CPixelBuffer* picture = movie_.GetFrameBuffer();
    if (picture == nullptr || picture->GetPixels() == nullptr) {
      return;
    }
    CRect area;
    if (!CRect::Intersect(clip, screenRect_, area)) {
      return;
    }
    CRectF placed;
    bool filtered = smooth_;
    if (fitToScreen_) {
      placed = CRectF{0.0, 0.0, static_cast<double>(screenRect_.right), static_cast<double>(screenRect_.bottom)};
      filtered = smooth_ && (picture->GetWidth() != screenRect_.right || picture->GetHeight() != screenRect_.bottom);
      shown = screenRect_;
    } else {
      placed = PlacedRect(picture->GetWidth(), picture->GetHeight());
      CRect::Intersect(placed.ToOuterRect(), screenRect_, shown);
    }
    StretchForPresentation(target, placed, *picture, area, filtered);
    FillFade(target, area, shown);
  }
  // What is still to be presented stays so: the background filled at the start goes out with the first picture.
  drawRect_ = drawRect_.IsEmpty() ? shown : CRect::Union(drawRect_, shown);
}

void CTimedScene::Present(CDisplay& display) {
  if (!drawRect_.IsEmpty()) {
    // The display presents on its own beat; a wait for the vertical blank has no counterpart here.
    display.PresentRect(&drawRect_);
    // Emptied so that a frame without changes presents nothing.
    drawRect_ = CRect();
  }
}
