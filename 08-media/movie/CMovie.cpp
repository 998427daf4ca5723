/*
 * Puts one interface over several movie players: Open picks a player by mode and file extension,
 * hands it the audio setting and forwards the path. The constructor and Open put a null player in
 * place first, so calls can be forwarded without testing the pointer.
 */
#include "08-media/movie/CMovie.h"

#include <string>
#include <utility>

#include "08-media/movie/CAviMoviePlayer.h"
#include "08-media/movie/CDirectShowMoviePlayer.h"
#include "08-media/movie/CNullMoviePlayer.h"
#include "08-media/movie/CTheoraMoviePlayer.h"

namespace {

// kModeAvi and kModeDirectShow ignore the extension here, though the AVI player's own Open throws
// for anything but "avi".
std::unique_ptr<CMoviePlayer> MakePlayer(int mode, const std::string& extension) {
  switch (mode) {
    case CMovie::kModeByExtension:
      if (extension == "ogv") {
        return std::make_unique<CTheoraMoviePlayer>();
      }
      if (extension == "mpg") {
        return std::make_unique<CDirectShowMoviePlayer>();
      }
      if (extension == "avi") {
        return std::make_unique<CAviMoviePlayer>();
      }
      return std::make_unique<CNullMoviePlayer>();
    case CMovie::kModeDirectShow:
      // The streaming player notes at its construction whether its component exists.
      if (auto player = std::make_unique<CDirectShowMoviePlayer>(); IsMultiMediaStreamAvailable) {
        return player;
      }
      return std::make_unique<CAviMoviePlayer>();
    case CMovie::kModeAvi:
      return std::make_unique<CAviMoviePlayer>();
    case CMovie::kModeTheoraOnly:
      if (extension == "ogv") {
        return std::make_unique<CTheoraMoviePlayer>();
      }
      return std::make_unique<CNullMoviePlayer>();
    default:
      return std::make_unique<CNullMoviePlayer>();
  }
}

}  // namespace

CMovie::CMovie() : player_(std::make_unique<CNullMoviePlayer>()) {}

CMovie::~CMovie() = default;

int CMovie::Open(const CPath& path, int mode) {
  if (mode < kModeNull || mode > kModeTheoraOnly) {
    // A mode outside the range keeps the current player and only gives it the new path.
    return player_->Open(path);
  }
  // The previous player goes first, so that two players never hold the file or the sound at once.
  player_ = std::make_unique<CNullMoviePlayer>();
  player_ = MakePlayer(mode, path.GetExtension());
  // Has to precede Open, where the AVI and streaming players read the setting to decide whether to
  // open the sound.
  player_->SetAudioEnabled(audioEnabled_);
  return player_->Open(path);
}

void CMovie::SetAudioEnabled(bool enabled) {
  // Remembered here as well, because each Open with a valid mode builds a new player.
  audioEnabled_ = enabled;
  player_->SetAudioEnabled(enabled);
}
