#pragma once

#include <string>

#include "02-base/path/CPath.h"

class CAdvCompiler;
class CLineLexer;

// A name with a dot names a file; one without names a class (pictures, faces, characters).
bool IsFileName(const std::string& name);

// A resource name joined to a base folder (a drive or network name stands alone; an empty base leaves the name).
CPath MakeResourcePath(const std::string& baseFolder, const std::string& name);

// A double-quoted path of a directive, joined to the compiler's basePath.
CPath ReadScriptPath(CLineLexer& lexer, const CAdvCompiler& compiler);
