/*
 * Selects a movie player by mode or file extension, then passes the audio setting and the open
 * request to it. The player stays installed until another mode replaces it, and a null player
 * stands in where no real one fits.
 */
#include "media/movie/CMovie.h"

#include <string>
#include <utility>

#include "media/movie/CAviMoviePlayer.h"
#include "media/movie/CDirectShowMoviePlayer.h"
#include "media/movie/CNullMoviePlayer.h"
#include "media/movie/CTheoraMoviePlayer.h"

namespace {

std::unique_ptr<CMoviePlayer> ChooseByExtension(const std::string& extension) {
  if (extension == "ogv") {
    return std::make_unique<CTheoraMoviePlayer>();
  }
  if (extension == "mpg") {
    return std::make_unique<CDirectShowMoviePlayer>();
  }
  if (extension == "avi") {
    return std::make_unique<CAviMoviePlayer>();
  }
  // Unknown extensions still get an object, so Open can call the player without a null check.
  return std::make_unique<CNullMoviePlayer>();
}

}  // namespace

CMovie::CMovie() : player_(std::make_unique<CNullMoviePlayer>()) {}

CMovie::~CMovie() = default;

void CMovie::Install(std::unique_ptr<CMoviePlayer> player) {
  // The previous player goes first, so that two players never hold the file or the sound at once.
  player_.reset();
  player_ = std::move(player);
}

int CMovie::Open(const CPath& path, int mode) {
  switch (mode) {
    case kModeNull:
      Install(std::make_unique<CNullMoviePlayer>());
      break;
    case kModeByExtension:
      // Frees the old player before the new one is even constructed; player_ is empty until the
      // next line.
      Install(nullptr);
      player_ = ChooseByExtension(path.GetExtension());
      break;
    case kModeDirectShow:
      Install(std::make_unique<CDirectShowMoviePlayer>());
      if (!IsMultiMediaStreamAvailable) {
        Install(std::make_unique<CAviMoviePlayer>());
      }
      break;
    case kModeAvi:
      Install(std::make_unique<CAviMoviePlayer>());
      break;
    case kModeTheoraOnly:
      Install(nullptr);
      if (path.GetExtension() == "ogv") {
        player_ = std::make_unique<CTheoraMoviePlayer>();
      } else {
        player_ = std::make_unique<CNullMoviePlayer>();
      }
      break;
    default:
      // Any other mode reopens with the player already installed.
      return player_->Open(path);
  }
  player_->SetAudioEnabled(audioEnabled_);
  return player_->Open(path);
}

void CMovie::SetAudioEnabled(bool enabled) {
  // Remembered because Open applies it to each player it installs.
  audioEnabled_ = enabled;
  player_->SetAudioEnabled(enabled);
}
