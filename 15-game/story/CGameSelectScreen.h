#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "15-game/screens/CScreen.h"

// The turn's choice: a favor on the map or a rest. On activation it draws the map through its script's
// "CreateMap_Favor" and "CreateMap_Link" labels and writes the auto-save (unless it was rebuilt after a load);
// the player's confirmed choice returns to the game-flow screen with "FavorStart" or "RestStart". Ctrl runs it
// 32 times faster, except while the player chooses.
class CGameSelectScreen : public CScreen {
 public:
  static constexpr std::int32_t kChoosing = 101;
  static constexpr std::int32_t kMenu = 102;
  static constexpr std::int32_t kFavorConfirm = 103;
  static constexpr std::int32_t kFavorStart = 104;
  static constexpr std::int32_t kRestConfirm = 105;
  static constexpr std::int32_t kRestStart = 106;

  // Resumed: rebuilt by the game-flow screen after a load, so the play on disk is already this one.
  explicit CGameSelectScreen(bool resumed);
  ~CGameSelectScreen() override;

  std::unique_ptr<CScene> Clone() const override;
  void Activate(CSceneManager& manager) override;
  void Update(std::uint32_t ms) override;
  void OnEvent(const CScriptCommand& event) override;
  // "Load": the loaded play takes over through the game-flow screen.
  void AfterReturn(CScene& leaving, const std::string& argument) override;
  // Mouse tracking; in the confirmations the right button and the wheel towards the player press the panel's
  // cancel button.
  int PreDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                  platform::LPARAM lParam) override;
  // In the confirmations, the way-out keys that no control took press the panel's cancel button: Enter on a
  // focused answer is that answer's.
  int PostDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                   platform::LPARAM lParam) override;
  std::int32_t OnEnterState(std::int32_t state) override;

  bool IsAutoSaved() const { return autoSaved_; }
  const std::string& GetSelectedFavor() const { return selectedFavor_; }

 private:
  void CreateMap();
  void AutoSave();
  // The state the player is in: the choice counts as long as a change away from it waits for its label.
  bool IsChoosing() const;
  // A favor's or the rest's panel asks.
  bool IsConfirming() const { return GetState() == kFavorConfirm || GetState() == kRestConfirm; }

  bool resumed_;
  bool autoSaved_ = false;
  std::string selectedFavor_;
};
