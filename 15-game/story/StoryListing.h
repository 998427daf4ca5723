#pragma once

#include <string>

class CStoryProgram;

// The listing of a compiled story program that storyc --dump prints: the file variables ("var <type> $<name> =
// <value>"), then per method its head with the parameters and one numbered line per instruction.
std::string ListStoryProgram(const CStoryProgram& program);
