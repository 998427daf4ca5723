#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "tools/ToolTemporaryFolder.h"

// Watches the save data of a user-data folder while a game writes it: each check reads the files of the save data
// ("VPPlay*.dat", "VPQuick*.dat", "VPAuto*.dat", "VPShare.dat", "VPPass.dat", "Share.dat") that are new or have
// changed since they were last read well, and gives "<file>: <reason>" for the first that savedump cannot read.
//
// The game replaces its files whole by renames, and moves its quick and automatic saves up a slot at every new one,
// one rename at a time: between two renames a slot's name stands for no file, and then for the next older save. So
// each file is opened once, by its name, and what that one open reads is copied aside and read there; a name that
// stands for no file when opened is no fault, and the next check reads it again.
class CWalkSaveWatch {
 public:
  CWalkSaveWatch() : copies_("demowalk-saves") {}

  std::optional<std::string> Check(const std::filesystem::path& folder);

  // Tests: called with each file a check is about to read, after it looked at the folder; the test renames files
  // there as a game may meanwhile.
  void SetBeforeRead(std::function<void(const std::filesystem::path&)> beforeRead) {
    beforeRead_ = std::move(beforeRead);
  }

 private:
  // What savedump makes of the bytes of one file of the save data: nothing when its reader takes them (a save, the
  // shared progress, the share variables or the already-read pages, by their magic), else the reason it refuses them.
  std::optional<std::string> Fault(const std::string& name, const std::string& bytes);

  // Where the files read are copied to be read by the game's readers.
  CToolTemporaryFolder copies_;
  // Size and last write of each file as last read.
  std::map<std::filesystem::path, std::pair<std::uintmax_t, std::filesystem::file_time_type>> seen_;
  std::function<void(const std::filesystem::path&)> beforeRead_;
};
