/*
 * Fills two name-keyed maps from one definition file and answers lookups in them. Load empties the
 * maps, reads the file into memory and passes a lexer over its text to CAnimationDefReader, which
 * adds to the maps through the non-const getters; the file's own directory goes along as the
 * folder that picture names are joined to.
 */
#include "09-scene/animation/CAnimationDef.h"

#include <string>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/text/ScriptLexer.h"
#include "09-scene/animation/CAnimationDefReader.h"

namespace {

constexpr int kAnimationDefFileId = 20601;
constexpr int kLoadLine = 61;
constexpr int kScriptLine = 84;

}  // namespace

void CAnimationDef::Clear() {
  images_.clear();
  actions_.clear();
}

void CAnimationDef::Load(const CPath& path, std::int32_t level) {
  Clear();
  CFile file;
  const int result = file.Load(path, true);
  if (result != 0) {
    RaiseLoadError(kAnimationDefFileId, kLoadLine, static_cast<std::uint32_t>(result));
  }
  try {
    const std::string text(reinterpret_cast<const char*>(file.GetContent()), file.GetSize());
    CScriptLexer lexer(text, true);
    CAnimationDefReader::Read(lexer, *this, path.GetDirectory(), level);
  } catch (const CException&) {
    // Every error of the text is followed by the script box.
    RaiseScriptError(kAnimationDefFileId, kScriptLine);
  }
}

// Null means the name is unknown, which the reader uses to refuse a frame of an undeclared
// picture. The map keeps ownership, so the pointer is good only until Clear or the next Load.
const CAnimationImage* CAnimationDef::FindImage(const std::string& name) const {
  const auto found = images_.find(name);
  return found != images_.end() ? found->second.get() : nullptr;
}

const CAnimationAction* CAnimationDef::FindAction(const std::string& name) const {
  const auto found = actions_.find(name);
  return found != actions_.end() ? found->second.get() : nullptr;
}
