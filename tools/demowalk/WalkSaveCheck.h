#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

// What savedump makes of a file of the save data: nothing when its reader takes it (a save, the shared progress,
// the share variables or the already-read pages, by its magic), else the reason it refuses it.
std::optional<std::string> SaveFileFault(const std::filesystem::path& file);

// Watches the save data of a user-data folder while a game writes it: each check reads the files of the save data
// ("VPPlay*.dat", "VPQuick*.dat", "VPAuto*.dat", "VPShare.dat", "VPPass.dat", "Share.dat") that are new or have
// changed since they were last read well, and gives "<file>: <reason>" for the first that savedump cannot read.
class CWalkSaveWatch {
 public:
  std::optional<std::string> Check(const std::filesystem::path& folder);

 private:
  // Size and last write of each file as last read.
  std::map<std::filesystem::path, std::pair<std::uintmax_t, std::filesystem::file_time_type>> seen_;
};
