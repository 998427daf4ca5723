#pragma once

#include <filesystem>

// The absolute path of the tests' source folder (tests/ of this checkout): fixtures kept beside the tests are found
// through it from any working directory.
std::filesystem::path TestSourceDir();
