/*
 * Answers message boxes without a display: Show records the box, echoes it if wanted, runs a modal
 * loop and then picks the answer. Termination comes before a queued answer, and that before the
 * default.
 */
#include "01-platform/headless/HeadlessMessageBoxSink.h"

#include <cstdio>
#include <string>

#include "01-platform/CodePage.h"
#include "01-platform/WindowSystem.h"

namespace platform {

namespace {

// Line feeds become a visible "\n" and carriage returns vanish, so CR LF yields just one mark.
std::string OneLine(std::string_view sjis) {
  const std::string utf8 = Cp932ToUtf8(sjis);
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

}  // namespace

int HeadlessMessageBoxSink::Show(const BoxRequest& request) {
  boxes_.push_back(request);
  if (echo_) {
    const std::string line = "box: " + OneLine(request.title) + ": " + OneLine(request.text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  {
    const ScopedModalLoop modal;
    do {
      PumpWindowsWhileModal();
    } while (whileOpen_ && whileOpen_(request));
  }
  // Told to end while the box was up (or before): nobody answers, as on the desktop.
  if (IsTerminationRequested()) {
    // Queued answers are left in place here.
    return TerminationAnswer(request);
  }
  if (!answers_.empty()) {
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  return DefaultAnswer(request.style);
}

}  // namespace platform
