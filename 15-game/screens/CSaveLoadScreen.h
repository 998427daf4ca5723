#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "15-game/screens/CScreen.h"
#include "15-game/screens/SaveSlots.h"

class CPixelBuffer;
class CPlayData;

// The save/load screen over the picture of the screen that opened it: pages of save slots to save the current play
// into, load, or move, copy and delete. Its script draws everything and raises the events; the screen keeps the
// slots, the headers read from their files, which panels are enabled, the shortcuts and the file operations.
class CSaveLoadScreen : public CScreen {
 public:
  static constexpr std::int32_t kStarting = 100;
  static constexpr std::int32_t kChoose = 101;
  static constexpr std::int32_t kDeleteChoose = 102;
  static constexpr std::int32_t kMoveFrom = 103;
  static constexpr std::int32_t kMoveTo = 104;
  static constexpr std::int32_t kCopyFrom = 105;
  static constexpr std::int32_t kCopyTo = 106;
  static constexpr std::int32_t kDeleteCaution = 107;
  static constexpr std::int32_t kLoadCaution = 108;
  static constexpr std::int32_t kSaveCaution = 109;
  static constexpr std::int32_t kDeleting = 110;
  static constexpr std::int32_t kMoving = 111;
  static constexpr std::int32_t kCopying = 112;
  static constexpr std::int32_t kSaving = 113;
  static constexpr std::int32_t kLoading = 114;
  static constexpr std::int32_t kLeaving = 115;

  // Which panels are enabled (see ApplyEnableMode).
  enum EnableMode : std::int32_t {
    kAllDisabled = 1,
    kAllEnabled = 2,
    kExisting = 3,
    kEmpty = 4,
    kOwnPages = 5,
    kOwnExisting = 6,
    kOwnEmpty = 7,
  };

  // The snapshot may be null: the backdrop is then white.
  CSaveLoadScreen(std::unique_ptr<CPixelBuffer> snapshot, bool isSave);
  ~CSaveLoadScreen() override;

  std::unique_ptr<CScene> Clone() const override;
  void Activate(CSceneManager& manager) override;
  // While Ctrl is held, every state runs 32 times faster.
  void Update(std::uint32_t ms) override;
  void OnEvent(const CScriptCommand& event) override;
  int PreDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                  platform::LPARAM lParam) override;
  std::int32_t OnEnterState(std::int32_t state) override;

  // Shows the page 0..10 (anything else is a fatal internal error): fresh panels, the current enable mode, the
  // "New" marks.
  void ShowPage(std::int32_t page);
  // Sends "Enable" or "Disable" to every panel of the current page and keeps the mode for the pages shown next.
  void ApplyEnableMode(std::int32_t mode);
  // The page the screen shows (kept with the shared progress data).
  static std::int32_t GetCurrentPage();

  bool IsSave() const { return isSave_; }
  // Save-file headers read so far (each is read once until its slot changes).
  int GetHeaderReadCount() const { return headerReads_; }

 private:
  struct SlotHeaderEntry {
    bool loaded = false;
    // The header could not be read whole: the panel says the save is damaged instead of showing it as valid.
    bool damaged = false;
    std::unique_ptr<CPlayData> header;
  };

  // Events by state; false when the state does not take the event.
  bool OnChooseEvent(const CScriptCommand& event, std::int32_t slot);
  bool OnPickEvent(const CScriptCommand& event, std::int32_t slot);
  bool OnCautionEvent(const CScriptCommand& event);
  // The slot of a "Panel" event, -1 when missing or outside the slots.
  static std::int32_t SlotOf(const CScriptCommand& event);
  void Lock(std::int32_t slot);
  void Label(const char* label, std::int32_t state);
  void LabelWith(const char* label, const char* argument, std::int32_t slot, std::int32_t state);
  void ReleaseAndApply(std::int32_t mode);
  // A mode of the file menu (choosing what to move, copy or delete, and where) begins, goes on or ends: a level of
  // the keyboard focus over the screen.
  void EnterFileMode(bool on);

  // Panels and headers.
  void CreatePanel(std::int32_t slot, std::int32_t column, std::int32_t row, std::int32_t kind);
  void FillPanel(std::int32_t slot);
  const CPlayData* GetSlotHeader(std::int32_t slot);
  void RefreshSlot(std::int32_t slot);
  void UpdateNewMarks();
  bool IsOnCurrentPage(std::int32_t slot) const;

  // File operations.
  void SaveToSlotFile(std::int32_t slot);
  // True when the play was read whole and taken over.
  bool LoadFromSlotFile();
  void MoveSlot();
  void CopySlot();
  void DeleteSlot();

  // Input.
  void StepPage(std::int32_t step, bool byWheel);
  void PressWayOut();
  int OnChooseInput(std::uint32_t message, platform::WPARAM wParam);
  int OnCautionInput(std::uint32_t message, platform::WPARAM wParam);

  std::unique_ptr<CPixelBuffer> snapshot_;
  bool isSave_;
  std::int32_t selected_ = -1;
  std::int32_t source_ = -1;
  std::int32_t target_ = -1;
  std::int32_t enableMode_ = kAllDisabled;
  bool fileMode_ = false;
  std::int32_t overrun_ = 0;
  std::array<SlotHeaderEntry, kSlotCount> headers_;
  int headerReads_ = 0;
};
