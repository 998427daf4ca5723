/*
 * Records what each named variable held before overwriting it, and the destructor puts those
 * values back.
 */
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

// Sets environment variables for the lifetime of the object (nothing: unset) and restores them.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      // The text is copied because the setenv that follows may invalidate the pointer getenv
      // returned; nullopt records that the variable was unset, so restoring unsets it again.
      saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
      Set(name, value);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      Set(name, value);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::map<std::string, std::optional<std::string>> saved_;
};
