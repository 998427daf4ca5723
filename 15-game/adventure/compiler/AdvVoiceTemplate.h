#pragma once

#include <string>

#include "02-base/path/CPath.h"

class CAdvCompiler;

// The file of an "Auto" voice: the template with its fields filled, joined to the compiler's voice folder. Every
// expansion advances the character's voice counter and the total, whether the template uses them or not. Fields:
// [id] the character id, [scene] the voice scene, [char(N)] the character's counter and [total(N)] the total, in
// decimal with at least N digits (N up to 64); blanks may stand between the parts inside the brackets, and
// inserted text is never expanded again. An empty template or a malformed field is a "Sintax Error" of the file id.
CPath ExpandVoiceTemplate(CAdvCompiler& compiler, const std::string& pattern, const std::string& character, int fileId);
