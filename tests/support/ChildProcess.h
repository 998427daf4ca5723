#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// The test's own environment with the given variables set over it.
inline std::map<std::string, std::string> EnvironmentWith(const std::map<std::string, std::string>& environment) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) {
      merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
  }
  for (const auto& [name, value] : environment) {
    merged[name] = value;
  }
  return merged;
}

// The "name=value" texts of an environment.
inline std::vector<std::string> EnvironmentTexts(const std::map<std::string, std::string>& environment) {
  std::vector<std::string> texts;
  for (const auto& [name, value] : environment) {
    texts.push_back(name + "=" + value);
  }
  return texts;
}

// The texts as the null-ended array exec takes; the texts must outlive it.
inline std::vector<char*> ExecArray(std::vector<std::string>& texts) {
  std::vector<char*> array;
  for (std::string& text : texts) {
    array.push_back(text.data());
  }
  array.push_back(nullptr);
  return array;
}

// A program started by a test with extra environment variables and its output in a file; it is killed
// when the test stops waiting for it, so no test can hang on it.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
               const std::filesystem::path& stderrFile) {
    std::vector<std::string> envText = EnvironmentTexts(EnvironmentWith(environment));
    std::vector<char*> envp = ExecArray(envText);
    std::vector<std::string> args = argv;
    std::vector<char*> argp = ExecArray(args);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so that a kill reaches what it started too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawnp(&pid_, argp[0], &actions, &attributes, argp.data(), envp.data()) != 0) {
      pid_ = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }

  ~ChildProcess() {
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Id() const { return pid_; }

  // Asks the program (and what it started) to end, as a logout does, and kills it when it has not ended in time.
  void Stop(std::chrono::seconds grace) {
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);
      Wait(grace);
    }
  }

  // Whether the program has ended (by itself or by a signal); Wait then gives its status at once.
  bool HasEnded() { return pid_ <= 0 || Reap(); }

  // The exit code, or nothing when the program did not end in time (it is then killed) or ended by a signal.
  std::optional<int> Wait(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0) {
      if (Reap()) {
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }

 private:
  // True once the program has ended: its status is kept.
  bool Reap() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) {
      return false;
    }
    pid_ = -1;
    if (WIFEXITED(status)) {
      status_ = WEXITSTATUS(status);
    }
    return true;
  }

  pid_t pid_ = -1;
  std::optional<int> status_;
};

// The file next to the running test program's folder: build/tests/<test> -> build/<relative>.
inline std::filesystem::path BuildFile(const std::string& relative) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return self.parent_path().parent_path() / relative;
}

inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
