#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "07-app/userdata/UserDataChoice.h"

// The disk and desktop as a test describes them: which folders exist, the key files' times, which folders can be
// created, and the folders the player asked to open.
class FakeUserDataProbe : public IUserDataProbe {
 public:
  bool FolderExists(const std::string& folder) override { return folders.count(folder) != 0; }
  KeyFileTime ReadKeyFileTime(const std::string& path) override {
    const auto found = keyFiles.find(path);
    return found != keyFiles.end() ? found->second : KeyFileTime{};
  }
  bool CanCreateFolder(const std::string& folder) override { return readOnly.count(folder) == 0; }
  void OpenFolder(const std::string& folder) override { opened.push_back(folder); }

  // A key file written at the given day of March 2024, 10:05:09.
  static KeyFileTime WrittenOn(int day) {
    KeyFileTime time;
    time.state = KeyFileTime::State::Read;
    time.written = {.stamp = day, .year = 2024, .month = 3, .day = day, .hour = 10, .minute = 5, .second = 9};
    return time;
  }

  std::set<std::string> folders;
  std::map<std::string, KeyFileTime> keyFiles;
  std::set<std::string> readOnly;
  std::vector<std::string> opened;
};
