#pragma once

#include <memory>

#include "08-media/movie/CMoviePlayer.h"

// The one object through which a movie plays: it holds exactly one player (a null player until a movie is opened)
// and forwards every operation to it.
class CMovie : public CMoviePlayer {
 public:
  // Modes of Open(path, mode): which player is installed.
  enum : int {
    kModeNull = 1,
    kModeByExtension = 2,  // "ogv" Theora, "mpg" DirectShow, "avi" AVI, else null
    kModeDirectShow = 3,   // the DirectShow player, or the AVI player where it is not available
    kModeAvi = 4,
    kModeTheoraOnly = 5,  // "ogv" Theora, else null
  };

  CMovie();
  ~CMovie() override;

  // Installs the player the mode chooses (the previous one is deleted first), gives it the kept audio setting and
  // returns its Open. A mode outside 1 to 5 keeps the current player and passes the path to it.
  int Open(const CPath& path, int mode);
  CMoviePlayer& GetPlayer() const { return *player_; }

  int Open(const CPath& path) override { return Open(path, kModeByExtension); }
  int Close() override { return player_->Close(); }
  int Play() override { return player_->Play(); }
  int Resume() override { return player_->Resume(); }
  int Stop() override { return player_->Stop(); }
  int Pause() override { return player_->Pause(); }
  // Also kept, for every player a later Open installs.
  void SetAudioEnabled(bool enabled) override;
  void SetMute(bool mute) override { player_->SetMute(mute); }
  int SetLoop(bool loop) override { return player_->SetLoop(loop); }
  int SetVolume(int volume) override { return player_->SetVolume(volume); }
  int Seek(int ms) override { return player_->Seek(ms); }
  bool HasAudio() const override { return player_->HasAudio(); }
  bool HasVideo() const override { return player_->HasVideo(); }
  bool IsPlaying() override { return player_->IsPlaying(); }
  bool IsLoop() const override { return player_->IsLoop(); }
  int GetVolume() override { return player_->GetVolume(); }
  int GetDuration() override { return player_->GetDuration(); }
  bool IsLengthKnown() const override { return player_->IsLengthKnown(); }
  int GetFrameRate() override { return player_->GetFrameRate(); }
  int GetPosition() override { return player_->GetPosition(); }
  int GetCurrentFrame() override { return player_->GetCurrentFrame(); }
  void GetSize(int* width, int* height) override { player_->GetSize(width, height); }
  CPixelBuffer* GetFrameBuffer() override { return player_->GetFrameBuffer(); }
  int GetPlayerType() const override { return player_->GetPlayerType(); }
  int Update() override { return player_->Update(); }
  void DrawToDC(CPixelBuffer& target, int x, int y, int width, int height, const CRect* clip) override {
    player_->DrawToDC(target, x, y, width, height, clip);
  }
  void Hook() override { player_->Hook(); }

 private:
  std::unique_ptr<CMoviePlayer> player_;
  bool audioEnabled_ = true;
};
