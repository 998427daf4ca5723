/*
 * Shows a movie as the node's picture and ties its playback to the node's life and to window
 * messages. Reset opens the file and OnEnter starts it; after that UpdateActions only notes that a
 * new frame is due, and Prepare or DrawSelf decodes it. opened_ says the player holds a file,
 * playing_ that the node was entered, and pausedByWindow_ that a window message, not the scene,
 * paused the movie. playing_ stays set when the movie runs out, so the node remains visible until
 * StopAllActions.
 */
#include "09-scene/node/CMovieNode.h"

#include <algorithm>

#include "01-platform/CodePage.h"
#include "02-base/errors/CException.h"
#include "05-script/CScriptContext.h"
#include "07-app/ProgramMessages.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "08-media/channel/CSoundGroup.h"
#include "08-media/channel/SoundLaws.h"

namespace {

// Action kinds that wait for the movie too.
bool WaitsForMovie(std::int32_t kind) { return kind == 1 || kind == 6; }

}  // namespace

CMovieNode::CMovieNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling)
    : CImageNodeBase(x, y, depth, blendMode, sampling) {}

// The path and options are copied, but neither the player's state nor the listener registration;
// the copy opens the movie in its own Reset.
CMovieNode::CMovieNode(const CMovieNode& other)
    : CImageNodeBase(other),
      CMessageListener(),
      moviePath_(other.moviePath_),
      repeat_(other.repeat_),
      audio_(other.audio_) {}

CMovieNode::~CMovieNode() {
  if (opened_) {
    player_.Close();
  }
  // Outside the test above, because Reset registers the listener before OpenMovie, which may throw
  // and leave opened_ false.
  StopListening();
}

std::unique_ptr<CNodeBase> CMovieNode::Clone() const { return std::make_unique<CMovieNode>(*this); }

// Takes a percentage: 50 becomes the factor 0.5 before the conversion to a DirectSound volume.
int CMovieNode::VolumeForSetting(double percent) { return FactorToDirectSoundVolume(percent * 0.01); }

void CMovieNode::Listen() {
  if (!listening_) {
    if (CScriptContext* stage = GetStage()) {
      stage->AddMessageListener(this, 0);
      // Set only when there is a stage, so a call without one leaves the node free to register
      // later, and a repeated call does not register twice.
      listening_ = true;
    }
  }
}

void CMovieNode::StopListening() {
  if (listening_) {
    if (CScriptContext* stage = GetStage()) {
      stage->RemoveMessageListener(this);
    }
    listening_ = false;
  }
}

void CMovieNode::Reset() {
  // Closes a movie still open from an earlier run before the same player opens again.
  StopAllActions();
  framePending_ = false;
  lastFrameNumber_ = -1;
  Listen();
  CImageNodeBase::Reset();
  OpenMovie();
  // Reached only if OpenMovie did not throw. The source rectangle follows because GetImageSize
  // asks the player, which has just opened the file.
  opened_ = true;
  UpdateSourceRect();
}

void CMovieNode::OpenMovie() {
  const CSystemConfig& config = GetSystemConfig();
  player_.SetAudioEnabled(audio_ && IsSoundAvailable());
  int result = 0;
  // Open can fail by an exception or by a non-zero result; both lead to the one message that names
  // the file.
  try {
    result = player_.Open(moviePath_);
  } catch (const CException_Movie&) {
    result = -1;
  }
  if (result != 0) {
    // The players tell nothing of the failure; the top level shows this message, so that the player or the game
    // maker learns which file could not be opened.
    throw CException_Movie(platform::Utf8ToCp932("ムービーファイルを開けません。\n") + moviePath_.GetFullPath());
  }
  // A movie's sound follows the music settings, switch and volume alike.
  player_.SetMute(!config.IsPlayBGM);
  player_.SetVolume(VolumeForSetting(config.BGMVolume));
  player_.SetLoop(repeat_);
}

void CMovieNode::Finalize() {
  if (opened_) {
    StopListening();
  }
  CImageNodeBase::Finalize();
}

void CMovieNode::StopAllActions() {
  // Without an open movie there is nothing to do here, so a second call changes nothing.
  if (opened_) {
    player_.Close();
    playing_ = false;
    StopListening();
    CImageNodeBase::StopAllActions();
    opened_ = playing_ = pausedByWindow_ = false;
  }
}

void CMovieNode::DecodePendingFrame() {
  // Clearing framePending_ makes one decode serve both callers: after Prepare has decoded,
  // DrawSelf finds nothing left.
  if (opened_ && framePending_) {
    player_.Update();
    framePending_ = false;
    // Into the same buffer.
    PicturePixelsChanged();
  }
}

void CMovieNode::Prepare(const CTransform2D& parentMatrix) {
  // Must precede the base call, which prepares the draw effect: the effect has to learn of the new
  // pixels first.
  DecodePendingFrame();
  CImageNodeBase::Prepare(parentMatrix);
}

void CMovieNode::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                          std::int32_t flags) {
  // Catches a frame that became due after the last Prepare.
  DecodePendingFrame();
  CImageNodeBase::DrawSelf(target, parentMatrix, clip, flags);
}

void CMovieNode::Suspend() {
  // Asked before the base call, so that only the first of several suspensions pauses the player.
  // playing_ is left set, which tells Resume to continue the movie.
  if (!IsSuspended()) {
    if (playing_) {
      player_.Pause();
    }
    StopListening();
  }
  CImageNodeBase::Suspend();
}

void CMovieNode::Resume() {
  if (IsSuspended()) {
    if (playing_) {
      player_.Resume();
    }
    Listen();
  }
  CImageNodeBase::Resume();
}

bool CMovieNode::IsVisibleUnder(const CTransform2D& parentMatrix) {
  // Before OnEnter there is no frame to show, so an opened movie alone is not visible.
  return playing_ && CImageNodeBase::IsVisibleUnder(parentMatrix);
}

bool CMovieNode::IsActing(std::int32_t kind) {
  // Asks the player, not playing_, so the wait ends when the movie does although its last picture
  // stays on show.
  return CImageNodeBase::IsActing(kind) || (WaitsForMovie(kind) && player_.IsPlaying());
}

bool CMovieNode::TestActionFlag(std::int32_t kind) {
  return CImageNodeBase::TestActionFlag(kind) || (WaitsForMovie(kind) && player_.IsPlaying());
}

std::uint32_t CMovieNode::GetRestActionTime(std::int32_t kind) {
  const std::uint32_t own = CImageNodeBase::GetRestActionTime(kind);
  if (!WaitsForMovie(kind) || !player_.IsPlaying()) {
    return own;
  }
  // A repeating movie never ends. One whose length is still a guess ends when decoding meets its last picture,
  // which only IsActing finds: the waits follow that instead of counting down the guess.
  if (repeat_ || !player_.IsLengthKnown()) {
    return kEndless;
  }
  // With a duration of 10000 and a position of 9400 the rest is 600. A position past the end gives
  // a negative rest, raised to 0 before the cast, which would otherwise turn it into a huge wait.
  const int rest = player_.GetDuration() - player_.GetPosition();
  return std::max(own, static_cast<std::uint32_t>(std::max(rest, 0)));
}

void CMovieNode::OnEnter(std::int32_t /*arg*/) {
  player_.Play();
  playing_ = true;
  pausedByWindow_ = false;
  // Has the first picture decoded at the next Prepare, without waiting for UpdateActions to see a
  // frame number.
  framePending_ = true;
  lastFrameNumber_ = -1;
  SetChanged();
}

void CMovieNode::UpdateActions(std::uint32_t ms) {
  if (opened_ && player_.IsPlaying()) {
    const std::int32_t frame = player_.GetCurrentFrame();
    // A frame number of -1 cannot be compared, so it counts as new on each update.
    if (frame != lastFrameNumber_ || frame == -1) {
      lastFrameNumber_ = frame;
      SetChanged();
      framePending_ = true;
    }
  }
  CImageNodeBase::UpdateActions(ms);
}

void CMovieNode::GetImageSize(std::int32_t* width, std::int32_t* height) {
  int w = 0;
  int h = 0;
  player_.GetSize(&w, &h);
  *width = w;
  *height = h;
}

int CMovieNode::HandleMessage(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                              platform::LPARAM lParam) {
  const CSystemConfig& config = GetSystemConfig();
  switch (message) {
    case platform::WM_ACTIVATE: {
      const std::uint32_t state = static_cast<std::uint32_t>(wParam & 0xFFFF);
      // The high word of WM_ACTIVATE is non-zero for a minimized window, so activation in that
      // state does not count as active.
      const bool active = wParam <= 0xFFFF && (state == platform::WA_ACTIVE || state == platform::WA_CLICKACTIVE);
      if (config.IsAutoPause && !active && player_.IsPlaying()) {
        pausedByWindow_ = true;
        player_.Pause();
      } else {
        if (pausedByWindow_) {
          pausedByWindow_ = false;
          player_.Resume();
        }
        if (active) {
          // Unmuted only as far as the music setting allows: a movie muted because music is off stays muted.
          player_.SetMute(!config.IsPlayBGM);
          return 0;
        }
      }
      // Only an inactive window gets here, whether or not the movie was paused.
      if (config.IsAutoMute) {
        player_.SetMute(true);
      }
      return 0;
    }
    case platform::WM_INITMENU:
      // An open menu pauses the movie whatever IsAutoPause says. A movie that is not playing
      // leaves the flag alone, so closing the menu does not start it.
      if (player_.IsPlaying()) {
        pausedByWindow_ = true;
        player_.Pause();
      }
      return 0;
    case platform::WM_EXITMENULOOP:
      if (pausedByWindow_) {
        pausedByWindow_ = false;
        player_.Resume();
      }
      return 0;
    case kMsgConfigChanged:
      if (wParam == kChangePlayBGM) {
        // The message carries the new setting in lParam: 0 switches music off, and for the volume
        // it is the percentage.
        player_.SetMute(lParam == 0);
      } else if (wParam == kChangeBGMVolume) {
        player_.SetVolume(VolumeForSetting(static_cast<double>(lParam)));
      }
      return 0;
    case kMsgDisplayModeChanged:
      // Has the current picture decoded again even if the player reports no new frame.
      framePending_ = true;
      return 0;
    default:
      return 0;
  }
}
