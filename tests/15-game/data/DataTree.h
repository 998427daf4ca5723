#pragma once

#include <map>
#include <string>

// A data tree: "Folder/Name" -> text in UTF-8 with LF (stored CP932 with CR LF) or other bytes as given. The trees
// are plain data, so that a tool can write the same tree the tests pack.
using DataTree = std::map<std::string, std::string>;
