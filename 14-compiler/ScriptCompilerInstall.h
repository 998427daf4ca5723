#pragma once

// Installs the engine's compiler as the one the script hosts compile through on demand (their scripts, modules and
// one-line commands). The program calls it at start-up, before the first stage; so do the tools and tests that run
// scripts in stages.
void InstallScriptCompiler();
