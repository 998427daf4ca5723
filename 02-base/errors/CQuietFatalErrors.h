#pragma once

// While a scope lives, RaiseFatalError throws without its box: a caller that tries outside text (an old save's
// mark-up) and has a fallback of its own. Scopes nest.
class CQuietFatalErrors {
 public:
  CQuietFatalErrors();
  ~CQuietFatalErrors();
  CQuietFatalErrors(const CQuietFatalErrors&) = delete;
  CQuietFatalErrors& operator=(const CQuietFatalErrors&) = delete;
};
