/*
 * Hands setting changes to the single installed sink, which the caller keeps alive; without one,
 * both calls drop the change silently.
 */
#include "07-app/config/ConfigChange.h"

namespace {
IConfigChangeSink* gSink = nullptr;
}  // namespace

IConfigChangeSink* SetConfigChangeSink(IConfigChangeSink* sink) {
  IConfigChangeSink* previous = gSink;
  gSink = sink;
  return previous;
}

void SendConfigChange(int code, int value) {
  if (gSink != nullptr) {
    gSink->Send(code, value);
  }
}

void PostConfigChange(int code, int value) {
  if (gSink != nullptr) {
    gSink->Post(code, value);
  }
}
