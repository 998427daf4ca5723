#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/math/CRect.h"
#include "02-base/path/CPath.h"
#include "05-script/CScriptValue.h"
#include "08-media/movie/CMovie.h"
#include "13-stage/CScene.h"

// The movie scene: plays one movie over the screen (stretched to it, or placed on a coloured background), fades
// sound and picture out when the player skips it, and pops itself off the scene manager when the movie ends or
// the fade-out is complete. While it runs the program clock follows the movie: the movie clock mode is on and the
// frame timer runs at the movie's rate when that is lower.
class CTimedScene final : public CScene {
 public:
  // Phases.
  enum : int { kPlaying = 1, kFadingOut = 2, kFadingIn = 3 };
  // A skip is ignored this long after the start.
  static constexpr std::int32_t kSkipGuardMs = 1000;
  static constexpr std::int32_t kFadeMs = 1000;

  CTimedScene(const CPath& path, int openMode, bool smooth);
  ~CTimedScene() override;

  // What the movie step sets before the scene is pushed.
  void SetSkippable(bool skippable) { skippable_ = skippable; }
  void SetFitToScreen(bool fit) { fitToScreen_ = fit; }
  // x: an int, "Center", "Left" or "Right"; y: an int, "Middle", "Top" or "Bottom"; the anchors the same forms
  // inside the movie picture.
  void SetPlacement(const CScriptValue& x, const CScriptValue& y, const CScriptValue& anchorX,
                    const CScriptValue& anchorY);
  void SetScale(double scaleX, double scaleY);
  void SetBackground(std::uint32_t colour) { background_ = colour; }

  // Fades out (or back in during a fade-out); ignored in the first second and when the movie is not skippable.
  void Skip();

  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;
  // Opens and starts the movie; CException_Movie when it cannot be opened.
  void Attach(CSceneManager& manager) override;
  void End() override;
  void InputStep() override {}
  void Update(std::uint32_t elapsedMs) override;
  void PrepareDraw(const CTransform2D& transform) override;
  void Draw(CPixelBuffer& target, const CTransform2D& transform, const CRect& clip) override;
  void Present(CDisplay& display) override;
  void InvalidateAll() override { drawRect_ = screenRect_; }
  std::unique_ptr<CScene> Clone() const override;
  void Suspend() override;
  void Resume() override;
  void RefreshTransform() override {}
  void OnEvent(const CScriptCommand&) override {}
  bool CanReturnTo(CScene&, const std::string&) override { return true; }
  void BeforeReturn(CScene&, const std::string&) override {}
  void AfterReturn(CScene&, const std::string&) override {}
  void Detach() override;
  int GetSceneKind() const override { return kKindMovie; }
  bool IsStage() const override { return false; }

  int GetPhase() const { return phase_; }
  std::int32_t GetFade() const { return fade_; }
  std::int32_t GetElapsed() const { return elapsed_; }
  bool IsFinished() const { return finished_; }
  bool IsDirect() const { return direct_; }
  bool IsWindowActive() const { return windowActive_; }
  CMovie& GetMovie() { return movie_; }

  // The movie volume for a fade (0..1000) and the music volume setting in percent.
  static int VolumeFor(std::int32_t fade, int musicVolume);

 private:
  void UpdateVolume();
  void LeaveChain();
  void PopSelf();
  // Where the picture goes on the screen (before clipping), for a picture of w x h.
  CRectF PlacedRect(int width, int height) const;
  // In direct mode: keeps the movie drawing into the display's back buffer of the moment; false without one.
  bool FollowBackBuffer();
  // Darkens the area towards the background by the fade.
  void FillFade(CPixelBuffer& target, const CRect& clip, const CRect& area);

  CPath path_;
  int openMode_;
  bool smooth_;
  bool skippable_ = true;
  bool fitToScreen_ = true;
  CScriptValue x_;
  CScriptValue y_;
  CScriptValue anchorX_;
  CScriptValue anchorY_;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  std::uint32_t background_ = 0xFF000000u;
  CMovie movie_;
  int phase_ = kPlaying;
  std::uint32_t phaseTime_ = 0;
  std::int32_t fade_ = 0;
  std::int32_t elapsed_ = 0;
  bool windowActive_ = true;
  CRect screenRect_;
  CRect drawRect_;
  bool finished_ = false;
  std::int32_t lastFrame_ = -1;
  bool direct_ = false;
  // The back buffer the movie draws into in direct mode, and where it places its picture there.
  CPixelBuffer* directTarget_ = nullptr;
  // The display's back-buffer generation of that buffer: a mode change is told by it, never by the address.
  std::uint64_t directGeneration_ = 0;
  int directX_ = 0;
  int directY_ = 0;
  CRect movieRect_;
  CSceneManager* owner_ = nullptr;
  bool registered_ = false;
};
