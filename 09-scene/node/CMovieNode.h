#pragma once

#include <cstdint>

#include "02-base/path/CPath.h"
#include "07-app/MessageListener.h"
#include "08-media/movie/CMovie.h"
#include "09-scene/node/CImageNodeBase.h"

// The movie node (CreateMovie, type 1002): plays a movie file inside the scene and draws its current frame like
// any picture. It opens the movie when reset, starts it when it enters the stage, and decodes a new frame only when
// the frame number moved. Its sound follows the music settings; while open it listens to the window's messages to
// pause with the window (when auto-pause is on), with the window menu, and to follow setting changes.
class CMovieNode : public CImageNodeBase, public CMessageListener {
 public:
  static constexpr std::int32_t kTypeCode = 1002;
  // Remaining time of a repeating movie, and of one whose length is not known yet.
  static constexpr std::uint32_t kEndless = 4294967295u;

  CMovieNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling);
  // Shares the path, copies repeat and audio; the copy has an idle player of its own.
  CMovieNode(const CMovieNode& other);
  ~CMovieNode() override;

  // Opens the movie (CException_Movie naming the file when it cannot) and starts listening to the window.
  void Reset() override;
  void Finalize() override;
  // Closes the movie and stops listening.
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  void Prepare(const CTransform2D& parentMatrix) override;
  void Suspend() override;
  void Resume() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  // Nothing is drawn before the movie plays.
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  // Kinds 1 and 6 also wait for the movie.
  bool IsActing(std::int32_t kind) override;
  bool TestActionFlag(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  void OnEnter(std::int32_t arg) override;
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  void UpdateActions(std::uint32_t ms) override;
  CPixelBuffer* GetImage() override { return player_.GetFrameBuffer(); }
  void GetImageSize(std::int32_t* width, std::int32_t* height) override;

  // Always 0, so that other listeners still see the message.
  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

  void SetMoviePath(const CPath& path) { moviePath_ = path; }
  const CPath& GetMoviePath() const { return moviePath_; }
  void SetRepeat(bool repeat) { repeat_ = repeat; }
  void SetAudio(bool audio) { audio_ = audio; }
  bool IsRepeat() const { return repeat_; }
  bool IsAudio() const { return audio_; }
  CMovie& GetPlayer() { return player_; }
  bool IsOpened() const { return opened_; }
  bool IsPlaying() const { return playing_; }
  bool IsPausedByWindow() const { return pausedByWindow_; }

  // The movie volume for a music volume setting in percent: silent at 0, else 2000 x log10 (percent / 100).
  static int VolumeForSetting(double percent);

 private:
  void OpenMovie();
  void DecodePendingFrame();
  void Listen();
  void StopListening();

  CPath moviePath_;
  bool repeat_ = false;
  bool audio_ = true;
  CMovie player_;
  bool opened_ = false;
  bool playing_ = false;
  bool pausedByWindow_ = false;
  bool framePending_ = false;
  std::int32_t lastFrameNumber_ = -1;
  bool listening_ = false;
};
