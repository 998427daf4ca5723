#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/ScopedEnvironment.h"

// A user of the test's own: home, runtime, configuration, data, cache and temporary folders in a fresh folder. The
// game's single-instance lock and instance channel, its settings and its saves are the user's: two test programs that
// start the game (or the settings tool) side by side, or a developer's own game, would otherwise meet through them.
class UserEnvironment {
 public:
  UserEnvironment() {
    // A short folder name, as a desktop's /run/user/1000 is: the instance channel's socket path has little room. The
    // temporary folder the program started with, so that users made while another one is in force do not nest.
    static const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "mqu-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      return;
    }
    root_ = pattern;
    const std::filesystem::path root = root_;
    const std::map<std::string, std::string> folders = {
        {"HOME", "home"},          {"XDG_RUNTIME_DIR", "runtime"}, {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"},    {"XDG_STATE_HOME", "state"},
        {"TMPDIR", "tmp"}};
    for (const auto& [name, relative] : folders) {
      const std::filesystem::path path = root / relative;
      std::filesystem::create_directories(path);
      // The runtime folder is the user's alone, as a desktop session makes it.
      chmod(path.c_str(), 0700);
      variables_[name] = path.string();
    }
  }
  ~UserEnvironment() {
    if (!root_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(root_, ignored);
    }
  }
  UserEnvironment(const UserEnvironment&) = delete;
  UserEnvironment& operator=(const UserEnvironment&) = delete;

  // The variables that point a program there (for ChildProcess).
  const std::map<std::string, std::string>& Variables() const { return variables_; }
  // The same with more variables set over them.
  std::map<std::string, std::string> With(const std::map<std::string, std::string>& more) const {
    std::map<std::string, std::string> merged = variables_;
    for (const auto& [name, value] : more) {
      merged[name] = value;
    }
    return merged;
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::string> variables_;
};

// The test's own process is that user too for as long as the object lives: what it holds or asks of the programs it
// starts (the lock, the channel) is where they look.
class ScopedUserEnvironment {
 public:
  ScopedUserEnvironment() : scoped_(Optional(user_.Variables())) {}
  const UserEnvironment& User() const { return user_; }
  const std::map<std::string, std::string>& Variables() const { return user_.Variables(); }
  std::map<std::string, std::string> With(const std::map<std::string, std::string>& more) const {
    return user_.With(more);
  }

 private:
  static std::map<std::string, std::optional<std::string>> Optional(const std::map<std::string, std::string>& values) {
    return {values.begin(), values.end()};
  }
  UserEnvironment user_;
  ScopedEnvironment scoped_;
};
