#include "14-compiler/ScriptCompilerInstall.h"

namespace {
// Test programs whose stages compile their scripts install the engine's compiler before their first test, as the
// program does at start-up.
[[maybe_unused]] const bool kScriptCompilerInstalled = (InstallScriptCompiler(), true);
}  // namespace
