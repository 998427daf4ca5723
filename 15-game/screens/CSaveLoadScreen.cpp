/*
 * Runs the save and load screen as a state machine over pages of slot panels. Events reach
 * OnEvent, which passes them by state to the choose, pick or caution handler; these record a slot
 * in selected_, source_ or target_ and change state, usually along with a script label. The file
 * work is done in OnEnterState on the recorded slots, so they must be set before the state
 * changes; only a save that needs no question is written straight from the choose handler. Panels
 * are filled from save headers cached per slot, and whatever changes a slot's file must call
 * RefreshSlot.
 */
#include "15-game/screens/CSaveLoadScreen.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <span>
#include <utility>

#include "01-platform/AtomicFileWriter.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/DiskFile.h"
#include "02-base/fs/FileCompat.h"
#include "02-base/fs/Folders.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/config/GameConfig.h"
#include "09-scene/control/CButton.h"
#include "09-scene/control/CFocusManager.h"
#include "09-scene/node/CImageNode.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/screens/GoToGameFlow.h"
#include "15-game/screens/ScreenErrors.h"
#include "15-game/screens/ScreenReturn.h"

namespace {

// This id and the line constants below tell error reports where a failure arose. They are fixed
// numbers, not the real line positions, so editing the code does not shift them.
constexpr int kSaveLoadScreenFileId = 38195;
constexpr int kBadPageLine = 1162;
constexpr int kSaveErrorLine = 1133;
constexpr int kLoadErrorLine = 1150;
constexpr int kHeaderErrorLine = 1508;

constexpr const char* kSaveLoadScreenScriptPath = "ZAZazadoz/Script/SaveLoad.txt";
// Panels fill the grid row by row: index 4 falls in column 1 of row 1 and so stands at x 140 + 260
// = 400, y 108 + 90 = 198.
constexpr std::int32_t kPanelLeft = 140;
constexpr std::int32_t kPanelTop = 108;
constexpr std::int32_t kPanelStepX = 260;
constexpr std::int32_t kPanelStepY = 90;
constexpr std::int32_t kPanelColumns = 3;
constexpr std::int32_t kPressBegin = 500;
constexpr std::int32_t kPressCycle = 100;
// The panels take the keyboard's focus, first in its order: before the script's buttons (their order is 0 unless
// the script gives one), so that Tab on a new page reaches its first slot first.
constexpr std::int32_t kPanelTabOrder = -1;
constexpr std::int32_t kThumbWidth = 80;
constexpr std::int32_t kThumbHeight = 60;

// Pages count from 0 in this code but from 1 in the script's node names, so page 0 has the button
// "Page/1".
std::string PageButton(std::int32_t page) { return "Page/" + std::to_string(page + 1); }

// A calendar field as the panel shows it (the year from 1900, the month from 0): a damaged file's extreme values
// saturate instead of overflowing.
std::int32_t ShownField(int field, int offset) {
  // The sum is taken in 64 bits: a tm_year of 124 gives 2024, while 2147483647 gives 2147485547,
  // which the clamp brings back to 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{field} + offset,
                                                            std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Asks the disk on each call and ignores the header cache, so the answer is right straight after a
// file operation. A slot without a path counts as empty.
bool SlotFileExists(std::int32_t slot) {
  const CPath path = GetSlotFilePath(slot);
  return !path.GetText().empty() && IsFile(path);
}

}  // namespace

// The screen owns the snapshot only until Activate hands it on.
CSaveLoadScreen::CSaveLoadScreen(std::unique_ptr<CPixelBuffer> snapshot, bool isSave)
    : CScreen(CPath(kSaveLoadScreenScriptPath), CScriptCommand()), snapshot_(std::move(snapshot)), isSave_(isSave) {}

CSaveLoadScreen::~CSaveLoadScreen() = default;

// The snapshot has a single owner and is not duplicated; a clone also starts with no cached
// headers and no picked slots.
std::unique_ptr<CScene> CSaveLoadScreen::Clone() const { return std::make_unique<CSaveLoadScreen>(nullptr, isSave_); }

// The page is kept in the share data, not in this object, so the next save or load screen opens on
// the page last shown. Until Activate has checked it, the stored value may be out of range.
std::int32_t CSaveLoadScreen::GetCurrentPage() { return GetShareData().GetScreenValues().saveLoadPage; }

void CSaveLoadScreen::Activate(CSceneManager& manager) {
  CScreen::Activate(manager);
  // Headers from an earlier activation are dropped, because the files may have changed while
  // another screen was active.
  for (SlotHeaderEntry& entry : headers_) {
    entry = SlotHeaderEntry();
  }
  AddOldVision(*this, std::move(snapshot_));
  CScriptCommand start("Start");
  start.AddBool("IsSave", isSave_);
  RunStateLabel(start);

  std::int32_t& page = GetShareData().GetScreenValues().saveLoadPage;
  // The stored page is corrected here because ShowPage treats a page out of range as an internal
  // error.
  if (page < 0 || page >= kPageCount) {
    page = 0;
  }
  // ShowPage ends by applying enableMode_, so it has to be set first. The panels start disabled,
  // and the entry into kChoose enables the ones that fit.
  enableMode_ = kAllDisabled;
  ShowPage(page);
  ForceState(kStarting);
  SetStateWithScript(kChoose, "Action_Enter");
}

void CSaveLoadScreen::Update(std::uint32_t ms) { CScreen::Update(CtrlScaledTime(ms, true)); }

// ---- Pages and panels. ----

void CSaveLoadScreen::ShowPage(std::int32_t page) {
  // Takes a page counted from 0. A bad number is not clamped but raises an internal error.
  if (page < 0 || page >= kPageCount) {
    RaiseInternalError(kSaveLoadScreenFileId, kBadPageLine);
  }
  // Stored before anything else, since IsOnCurrentPage, ApplyEnableMode and UpdateNewMarks below
  // read the page back from the share data.
  GetShareData().GetScreenValues().saveLoadPage = page;
  overrun_ = 0;
  CColorNode& root = GetRoot();
  // All page buttons are released before one is locked, so that only the shown page's button stays
  // pressed.
  root.RequestByPath("Page/*", CScriptCommand("ButtonPressRelease"));
  root.RequestByPath(PageButton(page), CScriptCommand("ButtonPressLock"));
  // Panels are rebuilt for each page shown, but the cached headers stay, so coming back to a page
  // does not read the same headers again.
  root.DeleteByPath("Data/*");
  const std::int32_t kind = GetPanelKind(page);
  for (std::int32_t index = 0; index < kSlotsPerPage; ++index) {
    CreatePanel(page * kSlotsPerPage + index, index % kPanelColumns, index / kPanelColumns, kind);
  }
  CScriptCommand shown("Action_ShowPage");
  shown.AddInt("page", page + 1);
  RunStateLabel(shown);
  const std::int32_t state = GetState();
  // The source of a move or copy may lie on another page than its target. The new panels know
  // nothing of the earlier pick, so the source is locked again when its page comes back.
  if ((state == kMoveTo || state == kCopyTo) && IsOnCurrentPage(source_)) {
    Lock(source_);
  }
  // The new panels have not been given the current mode yet, and for some modes the result depends
  // on the page as well.
  ApplyEnableMode(enableMode_);
  UpdateNewMarks();
}

void CSaveLoadScreen::CreatePanel(std::int32_t slot, std::int32_t column, std::int32_t row, std::int32_t kind) {
  CScriptCommand creation("CPanel");
  creation.AddInt("number", slot);
  creation.AddInt("kind", kind);
  auto panel = std::make_unique<CButton>(kPanelLeft + kPanelStepX * column, kPanelTop + kPanelStepY * row, 0,
                                         CPath(kSaveLoadScreenScriptPath), std::move(creation), true, kPanelTabOrder,
                                         kPressBegin, kPressCycle);
  panel->SetGroupNames("Select");
  panel->SetKeyNeighbours(column == 0 ? "." : "", column == kPanelColumns - 1 ? "." : "", "", "");
  // The panel must be in the tree before it is filled, because FillPanel reaches its parts by
  // path.
  InsertNode(GetPanelName(slot), std::move(panel));
  FillPanel(slot);
}

void CSaveLoadScreen::FillPanel(std::int32_t slot) {
  // There are three outcomes: no header clears the panel, a damaged one sends only that it is not
  // valid, and a good one sends the picture and all the data.
  const CPlayData* header = GetSlotHeader(slot);
  const std::string panel = GetPanelName(slot);
  CColorNode& root = GetRoot();
  const std::string imagePath = panel + "/Node/Thumb/Image";
  // The old picture goes first in every case, so a slot that was just emptied or overwritten does
  // not keep showing it.
  root.DeleteByPath(imagePath);
  if (header == nullptr) {
    root.RequestByPath(panel + "/Node/Data", CScriptCommand("ClearData"));
    return;
  }
  // Indexing is within bounds here: GetSlotHeader returns a header only for a valid slot.
  const bool damaged = headers_[static_cast<std::size_t>(slot)].damaged;
  const CPixelBuffer& thumbnail = header->GetThumbnail();
  // Thumbnails of another size than 80x60 are not shown (only this program writes save files, at that size), nor
  // what a damaged header holds of one.
  if (!damaged && thumbnail.IsCreated() && thumbnail.GetWidth() == kThumbWidth &&
      thumbnail.GetHeight() == kThumbHeight && root.FindByPath(panel + "/Node/Thumb") != nullptr) {
    // The image node takes ownership of its buffer, while the cached header keeps its own for the
    // next time the page is shown. If the copy fails, the panel just has no picture.
    auto copy = std::make_unique<CPixelBuffer>();
    if (CPixelBuffer::Clone(thumbnail, *copy) == 0) {
      auto image = std::make_unique<CImageNode>(0, 0, 0, 1, 0);
      image->SetImage(std::move(copy));
      InsertNode(imagePath, std::move(image));
    }
  }
  CScriptCommand data("ResetData");
  if (damaged) {
    // What a header that stopped partway holds is not the save's: the panel gets only that it is damaged.
    data.AddBool("valid", false);
    root.RequestByPath(panel + "/Node/Data", data);
    root.RequestByPath(panel + "/Node/Data", CScriptCommand("Update"));
    return;
  }
  const CSavePosition& position = header->GetPosition();
  const std::string episode = position.GetEpisode();
  if (!episode.empty()) {
    // A story the table no longer holds shows no logo.
    const auto& stories = GetGameDatabase().GetTables().GetStoryTable();
    const auto story = stories.find(episode);
    if (story != stories.end() && !story->second.logoImage.GetText().empty()) {
      data.AddString("logo", story->second.logoImage.GetText());
    }
  }
  data.AddString("route", position.GetRoute());
  data.AddInt("turn", header->GetGameProgress().GetTurn());
  const std::tm time = header->GetSaveTime().GetTime();
  data.AddInt("year", ShownField(time.tm_year, 1900));
  data.AddInt("month", ShownField(time.tm_mon, 1));
  data.AddInt("day", time.tm_mday);
  data.AddInt("hour", time.tm_hour);
  data.AddInt("min", time.tm_min);
  data.AddBool("valid", true);
  root.RequestByPath(panel + "/Node/Data", data);
  root.RequestByPath(panel + "/Node/Data", CScriptCommand("Update"));
}

// Reads a header the first time it is asked for. Null means a bad slot number or no file; a
// missing file is not remembered, so the next call looks again. A damaged file still gives a
// header, so callers that use its contents must check the entry's damaged flag. The pointer holds
// until RefreshSlot or Activate resets the entry.
const CPlayData* CSaveLoadScreen::GetSlotHeader(std::int32_t slot) {
  if (!IsSlot(slot)) {
    return nullptr;
  }
  SlotHeaderEntry& entry = headers_[static_cast<std::size_t>(slot)];
  if (!entry.loaded && SlotFileExists(slot)) {
    const CPath path = GetSlotFilePath(slot);
    entry.header = std::make_unique<CPlayData>(false);
    ++headerReads_;
    entry.damaged = entry.header->ReadHeader(path) != 0;
    if (entry.damaged) {
      ReportDataError(kSaveLoadScreenFileId, kHeaderErrorLine, 0, path);
    }
    // Set after a failed read too; otherwise the error would be reported again at each call, and
    // showing one page makes several.
    entry.loaded = true;
  }
  return entry.loaded ? entry.header.get() : nullptr;
}

bool CSaveLoadScreen::IsOnCurrentPage(std::int32_t slot) const {
  // The IsSlot test must come first: integer division rounds toward zero, so slot -1 would
  // otherwise count as lying on page 0.
  return IsSlot(slot) && slot / kSlotsPerPage == GetCurrentPage();
}

// To be called after each change to a slot's file. Slots on other pages only lose their cached
// header and are read again when their page is shown.
void CSaveLoadScreen::RefreshSlot(std::int32_t slot) {
  if (!IsSlot(slot)) {
    return;
  }
  headers_[static_cast<std::size_t>(slot)] = SlotHeaderEntry();
  if (IsOnCurrentPage(slot) && GetRoot().FindByPath(GetPanelName(slot)) != nullptr) {
    FillPanel(slot);
    // All marks of the page are renewed, not just this slot's, since a new save takes the mark
    // from another panel.
    UpdateNewMarks();
  }
}

void CSaveLoadScreen::UpdateNewMarks() {
  const CShareData& share = GetShareData();
  const std::int32_t first = GetCurrentPage() * kSlotsPerPage;
  for (std::int32_t slot = first; slot < first + kSlotsPerPage; ++slot) {
    const CPlayData* header = GetSlotHeader(slot);
    // Both the time and the number must match. SaveToSlotFile writes the count as it stood before
    // the save: with a count of 7 the file holds 7, and it matches once the count is 8. A byte
    // copy of the newest save matches as well.
    const bool newest = header != nullptr && header->GetSaveTime().IsSameTime(share.GetLatestSaveTime()) &&
                        share.GetSaveCount() == header->GetSaveNumber() + 1;
    GetRoot().RequestByPath(GetPanelName(slot) + "/Node/New", CScriptCommand(newest ? "Show" : "Hide"));
  }
}

void CSaveLoadScreen::ApplyEnableMode(std::int32_t mode) {
  // The mode is remembered so that ShowPage can apply it to the next page.
  enableMode_ = mode;
  const std::int32_t page = GetCurrentPage();
  // Pages before kQuickPage are the player's own; the later ones hold saves that the player may
  // load or copy but not write.
  const bool ownPage = page < kQuickPage;
  const std::int32_t first = page * kSlotsPerPage;
  for (std::int32_t slot = first; slot < first + kSlotsPerPage; ++slot) {
    bool enabled = false;
    switch (mode) {
      case kAllEnabled:
        enabled = true;
        break;
      case kExisting:
        enabled = SlotFileExists(slot);
        break;
      case kEmpty:
        enabled = !SlotFileExists(slot);
        break;
      case kOwnPages:
        enabled = ownPage;
        break;
      case kOwnExisting:
        enabled = ownPage && SlotFileExists(slot);
        break;
      case kOwnEmpty:
        enabled = ownPage && !SlotFileExists(slot);
        break;
      default:
        break;
    }
    GetRoot().RequestByPath(GetPanelName(slot), CScriptCommand(enabled ? "Enable" : "Disable"));
  }
}

// ---- File operations. ----

void CSaveLoadScreen::SaveToSlotFile(std::int32_t slot) {
  if (!IsOwnSlot(slot)) {
    return;
  }
  CShareData& share = GetShareData();
  CPlayData& play = GetPlayData();
  // The number has to be in the play before it is written, because UpdateNewMarks later compares
  // the one read from the file with the save count.
  play.SetSaveNumber(share.GetSaveCount());
  const CPath path = GetSlotFilePath(slot);
  // A failed write leaves the old file as it was, and it is not the newest save.
  if (SaveUserFile(
          path, kSaveErrorLine, [&play](const CPath& file) { return play.Write(file); }, kSaveLoadScreenFileId) == 0) {
    share.AddSave();
    share.SetLatestSaveTime(play.GetSaveTime());
  }
  SaveGameData();
  // Comes after the share data is updated, since the marks it renews depend on the save count and
  // the latest save time.
  RefreshSlot(slot);
}

bool CSaveLoadScreen::LoadFromSlotFile() {
  const CPath path = GetSlotFilePath(selected_);
  // Read aside: a damaged file must not leave a half-read play behind.
  CPlayData read(false);
  // An empty path is reported like a damaged file, and the order of the tests keeps it from being
  // read.
  if (path.GetText().empty() || read.Read(path) != 0) {
    ReportDataError(kSaveLoadScreenFileId, kLoadErrorLine, 0, path);
    return false;
  }
  GetPlayData().CopyFrom(read);
  GetShareData().AddLoad();
  return true;
}

void CSaveLoadScreen::MoveSlot() {
  // The test for equal slots matters: the target is deleted before the move, so moving a slot onto
  // itself would destroy the save. Both slots must be the player's own, because a move also
  // removes the source.
  if (!IsSlot(source_) || !IsOwnSlot(source_) || !IsOwnSlot(target_) || source_ == target_) {
    return;
  }
  const CPath target = GetSlotFilePath(target_);
  if (IsFile(target)) {
    DeleteFileCompat(target);
  }
  // The target is the first argument and the source the second.
  MoveFileCompat(target, GetSlotFilePath(source_));
  RefreshSlot(source_);
  RefreshSlot(target_);
}

void CSaveLoadScreen::CopySlot() {
  // Unlike in MoveSlot, the source may be a quick or automatic save, since copying leaves it as it
  // is.
  if (!IsSlot(source_) || !IsOwnSlot(target_) || source_ == target_) {
    return;
  }
  // The copy replaces the target whole through the atomic writer: a failure midway leaves the old target intact.
  CFileContent bytes;
  // If the source cannot be read, nothing is written and the target keeps its content.
  if (LoadDiskFile(GetSlotFilePath(source_), bytes) == 0) {
    platform::WriteFileAtomically(GetSlotFilePath(target_).GetFullPath(),
                                  std::as_bytes(std::span(bytes.Data(), bytes.Size())));
  }
  RefreshSlot(target_);
}

void CSaveLoadScreen::DeleteSlot() {
  if (!IsOwnSlot(selected_)) {
    return;
  }
  DeleteFileCompat(GetSlotFilePath(selected_));
  RefreshSlot(selected_);
}

// ---- States and events. ----

void CSaveLoadScreen::ReleaseAndApply(std::int32_t mode) {
  // The release is sent while all panels are enabled, and only then does the mode narrow them. In
  // the other order, panels that the mode disables would get the request while disabled.
  ApplyEnableMode(kAllEnabled);
  GetRoot().RequestByPath("Data/*", CScriptCommand("ButtonPressRelease"));
  ApplyEnableMode(mode);
}

void CSaveLoadScreen::EnterFileMode(bool on) {
  // fileMode_ pairs each OpenLevel with one CloseLevel. Going from kCopyFrom to kCopyTo and back
  // opens the level once and then only lights the first slot again; returning to kChoose closes
  // it. The first entry into kChoose closes nothing.
  CFocusManager* focus = GetFocusNavigator();
  if (on) {
    // Opened by the keys, the mode lights its first slot, and so does each of its steps (the next source, the
    // target); the file menu's button waits for the mode's end.
    if (fileMode_) {
      focus->LightFirst();
    } else {
      focus->OpenLevel();
    }
  } else if (fileMode_) {
    focus->CloseLevel();
  }
  fileMode_ = on;
}

std::int32_t CSaveLoadScreen::OnEnterState(std::int32_t state) {
  switch (state) {
    case kChoose:
      EnterFileMode(false);
      // Saving may fill or overwrite any of the player's own slots, while loading needs a file but
      // accepts one from any page.
      ReleaseAndApply(isSave_ ? kOwnPages : kExisting);
      break;
    case kDeleteChoose:
    case kMoveFrom:
      EnterFileMode(true);
      // Deleting and moving both remove the chosen file, so only existing saves on the player's
      // own pages are offered.
      ReleaseAndApply(kOwnExisting);
      break;
    case kCopyFrom:
      EnterFileMode(true);
      // A copy source is not altered, so existing quick and automatic saves are offered too.
      ReleaseAndApply(kExisting);
      break;
    case kMoveTo:
    case kCopyTo:
      EnterFileMode(true);
      // No release here: the source picked a step earlier has to keep its locked look while the
      // target is chosen.
      ApplyEnableMode(kOwnEmpty);
      break;
    case kDeleting:
      // The work is done within the entry, and the next state is forced at once. It leads back to
      // picking rather than to kChoose, so the player can delete several saves in a row; moving
      // and copying go on in the same way.
      DeleteSlot();
      ForceStateWithScript(kDeleteChoose, "Action_DeleteFromBegin");
      break;
    case kMoving:
      MoveSlot();
      ForceStateWithScript(kMoveFrom, "Action_MoveFromBegin");
      break;
    case kCopying:
      CopySlot();
      ForceStateWithScript(kCopyFrom, "Action_CopyFromBegin");
      break;
    case kSaving: {
      // Reached only by a Yes to the save question. The file is written first, then the label runs
      // with the saved panel's name, and the entry into kChoose releases the panel.
      SaveToSlotFile(selected_);
      CScriptCommand done("Action_SaveCautionOK");
      done.AddString("target", GetPanelName(selected_));
      ForceStateWithScriptObj(done, kChoose);
      break;
    }
    case kLoading:
      if (LoadFromSlotFile()) {
        GoToGameFlow(*this);
      } else {
        // The play stays as it was; the player chooses again.
        ForceState(kChoose);
      }
      break;
    case kLeaving:
      ReturnToPreviousScreen(*this);
      break;
    default:
      break;
  }
  return state;
}

// Gives -1 for a number that is missing, not an integer or outside the slots; OnEvent then drops
// the panel event.
std::int32_t CSaveLoadScreen::SlotOf(const CScriptCommand& event) {
  const CScriptArg* number = event.FindArg("number");
  if (number == nullptr || number->GetValue().GetKind() != kKindInt) {
    return -1;
  }
  const std::int32_t slot = number->GetValue().GetInt();
  return IsSlot(slot) ? slot : -1;
}

void CSaveLoadScreen::Lock(std::int32_t slot) {
  GetRoot().RequestByPath(GetPanelName(slot), CScriptCommand("ButtonPressLock"));
}

void CSaveLoadScreen::Label(const char* label, std::int32_t state) { SetStateWithScript(state, label); }

// Also tells the script which panel is concerned: cancelling the choice of a move target, for
// instance, passes the source panel's name as "from".
void CSaveLoadScreen::LabelWith(const char* label, const char* argument, std::int32_t slot, std::int32_t state) {
  CScriptCommand command(label);
  command.AddString(argument, GetPanelName(slot));
  ChangeStateWithScript(command, state);
}

void CSaveLoadScreen::OnEvent(const CScriptCommand& event) {
  const std::int32_t state = GetState();
  const std::string& name = event.GetName();
  bool taken = false;
  // The two range tests rely on the order of the state constants, so a state added between them
  // would start to receive these events. In states outside both ranges, events go straight to the
  // base class.
  if (state >= kChoose && state <= kCopyTo) {
    if (name == "Page") {
      const CScriptArg* number = event.FindArg("number");
      if (number != nullptr && number->GetValue().GetKind() == kKindInt) {
        // Page numbers count from 1; any number below is as far out of range as 0 (and cannot overflow).
        const std::int32_t page = number->GetValue().GetInt();
        // The script's page 3 becomes page 2 here. Zero and below become -1, which ShowPage
        // answers with an internal error, whereas an event without an integer number is ignored.
        ShowPage(page > 0 ? page - 1 : -1);
      }
      return;
    }
    if (name == "Exit") {
      Label("Action_Exit", kLeaving);
      return;
    }
    // The slot is looked up only for panel events; the handlers get -1 with all others and must
    // not use it there.
    const std::int32_t slot = name == "Panel" ? SlotOf(event) : -1;
    if (name == "Panel" && slot < 0) {
      return;
    }
    taken = state == kChoose ? OnChooseEvent(event, slot) : OnPickEvent(event, slot);
  } else if (state >= kDeleteCaution && state <= kSaveCaution) {
    taken = OnCautionEvent(event);
  }
  if (!taken) {
    CScreen::OnEvent(event);
  }
}

bool CSaveLoadScreen::OnChooseEvent(const CScriptCommand& event, std::int32_t slot) {
  const std::string& name = event.GetName();
  const CGameConfig& config = GetGameConfig();
  if (name == "Panel") {
    Lock(slot);
    selected_ = slot;
    if (!isSave_) {
      // With the question switched off, the state goes directly to kLoading, whose entry reads
      // selected_; that is why the slot is stored first.
      Label(config.IsCautionLoad ? "Action_LoadCaution" : "Action_LoadEnd",
            config.IsCautionLoad ? kLoadCaution : kLoading);
      return true;
    }
    if (!IsOwnSlot(slot)) {
      // The quick and automatic saves are only written by the game.
      return true;
    }
    // Overwriting and saving to an empty slot have separate settings, but both questions share the
    // state kSaveCaution and differ only in the label.
    const bool exists = SlotFileExists(slot);
    const bool caution = exists ? config.IsCautionOverwrite : config.IsCautionSave;
    if (caution) {
      Label(exists ? "Action_OverwriteCaution" : "Action_SaveCaution", kSaveCaution);
      return true;
    }
    SaveToSlotFile(slot);
    // The screen stays in the state whose entry releases the panels: the saved one comes out of its pressed look
    // here, as it does after a question, or it would take no click and no focus any more.
    GetRoot().RequestByPath(GetPanelName(slot), CScriptCommand("ButtonPressRelease"));
    CScriptCommand done("Action_SaveEnd");
    done.AddString("target", GetPanelName(slot));
    RunStateLabel(done);
    return true;
  }
  if (name == "FileMove") {
    Label("Action_MoveFromBegin", kMoveFrom);
  } else if (name == "FileCopy") {
    Label("Action_CopyFromBegin", kCopyFrom);
  } else if (name == "FileDelete") {
    Label("Action_DeleteFromBegin", kDeleteChoose);
  } else {
    // Returning false makes OnEvent pass the event on to the base class.
    return false;
  }
  return true;
}

bool CSaveLoadScreen::OnPickEvent(const CScriptCommand& event, std::int32_t slot) {
  const std::string& name = event.GetName();
  const std::int32_t state = GetState();
  // Cancel goes back one step: from choosing a target to choosing the source again, and from
  // choosing a source or a save to delete back to kChoose. The default case serves kCopyTo.
  if (name == "Cancel") {
    switch (state) {
      case kDeleteChoose:
        Label("Action_DeleteFromCancel", kChoose);
        break;
      case kMoveFrom:
        Label("Action_MoveFromCancel", kChoose);
        break;
      case kMoveTo:
        LabelWith("Action_MoveToCancel", "from", source_, kMoveFrom);
        break;
      case kCopyFrom:
        Label("Action_CopyFromCancel", kChoose);
        break;
      default:
        LabelWith("Action_CopyToCancel", "from", source_, kCopyFrom);
        break;
    }
    return true;
  }
  if (name != "Panel") {
    return false;
  }
  switch (state) {
    case kDeleteChoose:
      if (!IsOwnSlot(slot)) {
        return true;
      }
      Lock(slot);
      selected_ = slot;
      // Both choices must test the same setting, so that the label and the state belong together:
      // the question with kDeleteCaution, or the end label with kDeleting.
      Label(GetGameConfig().IsCautionDelete ? "Action_DeleteCaution" : "Action_DeleteEnd",
            GetGameConfig().IsCautionDelete ? kDeleteCaution : kDeleting);
      return true;
    case kMoveFrom:
      if (!IsOwnSlot(slot)) {
        return true;
      }
      Lock(slot);
      source_ = slot;
      Label("Action_MoveToBegin", kMoveTo);
      return true;
    case kCopyFrom:
      // There is no test for an own slot here, as quick and automatic saves may be copied.
      Lock(slot);
      source_ = slot;
      Label("Action_CopyToBegin", kCopyTo);
      return true;
    default:
      // A target: never a quick or automatic save, never the source itself.
      if (!IsOwnSlot(slot) || slot == source_) {
        return true;
      }
      Lock(slot);
      target_ = slot;
      Label(state == kMoveTo ? "Action_MoveEnd" : "Action_CopyEnd", state == kMoveTo ? kMoving : kCopying);
      return true;
  }
}

bool CSaveLoadScreen::OnCautionEvent(const CScriptCommand& event) {
  const std::string& name = event.GetName();
  if (name != "Yes" && name != "No") {
    return false;
  }
  const bool yes = name == "Yes";
  switch (GetState()) {
    case kDeleteCaution:
      // Either answer ends in kDeleteChoose: No goes there directly, and Yes passes through
      // kDeleting, which removes the file of selected_ and then forces that state.
      LabelWith(yes ? "Action_DeleteCautionOK" : "Action_DeleteCautionCancel", "target", selected_,
                yes ? kDeleting : kDeleteChoose);
      break;
    case kLoadCaution:
      if (yes) {
        Label("Action_LoadCautionOK", kLoading);
      } else {
        LabelWith("Action_LoadCautionCancel", "target", selected_, kChoose);
      }
      break;
    default:
      if (yes) {
        // No label is given, because the entry into kSaving runs "Action_SaveCautionOK" itself
        // once the file is written.
        SetState(kSaving);
      } else {
        LabelWith("Action_SaveCautionCancel", "target", selected_, kChoose);
      }
      break;
  }
  return true;
}
