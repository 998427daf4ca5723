/*
 * Hands back the path the build defines as MQ_TESTS_SOURCE_DIR.
 */
#include "tests/support/TestSourceDir.h"

std::filesystem::path TestSourceDir() { return MQ_TESTS_SOURCE_DIR; }
