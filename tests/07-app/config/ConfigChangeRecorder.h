/*
 * Stands in as the process-wide sink for configuration changes and keeps each notice in order of
 * arrival. Construction installs it and remembers the sink it replaced, and destruction puts that
 * one back, so nested recorders must end in reverse order.
 */
#pragma once

#include <ostream>
#include <vector>

#include "07-app/config/ConfigChange.h"

// Records the change notices for the lifetime of the object.
class ConfigChangeRecorder : public IConfigChangeSink {
 public:
  struct Notice {
    int code;
    int value;
    bool posted;
    bool operator==(const Notice&) const = default;
    friend void PrintTo(const Notice& n, std::ostream* os) {
      *os << "{" << n.code << ", " << n.value << (n.posted ? ", posted}" : ", sent}");
    }
  };

  ConfigChangeRecorder() : previous_(SetConfigChangeSink(this)) {}
  ~ConfigChangeRecorder() override { SetConfigChangeSink(previous_); }
  // A copy would restore the previous sink a second time, possibly while the original is still
  // recording.
  ConfigChangeRecorder(const ConfigChangeRecorder&) = delete;
  ConfigChangeRecorder& operator=(const ConfigChangeRecorder&) = delete;

  void Send(int code, int value) override { notices.push_back({code, value, false}); }
  void Post(int code, int value) override { notices.push_back({code, value, true}); }

  std::vector<Notice> notices;

 private:
  IConfigChangeSink* previous_;
};
