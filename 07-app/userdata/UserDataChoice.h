#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "01-platform/FileTimes.h"
#include "01-platform/UserDataDialog.h"

// The key file of a user-data folder as found on disk.
struct KeyFileTime {
  enum class State { Missing, Unreadable, Read };
  State state = State::Missing;
  // Read: the last-write time (its stamp never 0).
  platform::FileWriteTime written;
};

// What the choice needs to know of the disk and the desktop; tests inject their own.
class IUserDataProbe {
 public:
  virtual ~IUserDataProbe() = default;
  virtual bool FolderExists(const std::string& folder) = 0;
  virtual KeyFileTime ReadKeyFileTime(const std::string& path) = 0;
  // True when the folder exists and can be written, or could be created.
  virtual bool CanCreateFolder(const std::string& folder) = 0;
  virtual void OpenFolder(const std::string& folder) = 0;
};

// Dialog 248's model: one entry per location that holds user data, each with its key file's time; the newest and
// the recommended location are marked, and the default selection prefers a location that is both.
class CUserDataChoiceModel : public platform::IUserDataDialogModel {
 public:
  struct Entry {
    std::string label;
    int kind = 0;
    std::string folder;
    std::int64_t time = 0;  // 0 when the key file's time could not be read
    std::string timeText;
    bool recommended = false;
  };

  // recommendedKind: 6 (Saved Games) on systems of Windows version 6 and later, as this one counts; 2 below.
  CUserDataChoiceModel(IUserDataProbe& probe, std::string keyFileName, std::string productTitle, int recommendedKind);

  // Adds the entry of a kind whose folder exists, reading its key file's time.
  void AddEntry(int kind, const std::string& folder);
  // Builds the list items and chooses the default; call after the last AddEntry.
  void Fill();

  const std::map<int, Entry>& Entries() const { return entries_; }
  int SelectedKind() const { return selectedKind_; }
  int DefaultKind() const { return defaultKind_; }

  // The dialog's side.
  Texts DialogTexts() const override;
  std::vector<std::string> Items() const override;
  int DefaultItem() const override;
  void SelectItem(int index) override;
  std::string FolderText() const override;
  std::string TimeText() const override;
  void OpenFolder() override;
  bool ConfirmCancel() override;

 private:
  IUserDataProbe& probe_;
  std::string keyFileName_;
  std::string productTitle_;
  int recommendedKind_;
  std::map<int, Entry> entries_;
  std::int64_t newest_ = 0;
  std::vector<std::string> itemTexts_;
  std::vector<int> itemKinds_;
  int defaultKind_ = 0;
  int defaultLevel_ = -1;
  int selectedKind_ = 0;
};

// The kind recommended on a Windows of the given major version; this platform counts as version 6 or later.
int RecommendedUserDataKind(int windowsMajorVersion);
inline constexpr int kPlatformWindowsMajorVersion = 6;

// Chooses among the folders of table 1: kinds 2 to 7 whose folder exists are candidates (one folder counts once).
// None: kind 2, or Saved Games when the folder next to the program cannot be created; one: that kind; several:
// the player picks one in dialog 248. Returns 0 with the kind (0 when the dialog could not be shown), 1 when the
// player cancelled.
int ChooseUserDataKind(IUserDataProbe& probe, const std::string& keyFileName, const std::string& productTitle,
                       int& kind);

// The start-up choice against the real disk and desktop; stores the kind process-wide. 0 chosen, 1 cancelled.
int ChooseUserDataLocation(const std::string& keyFileName, const std::string& productTitle);
