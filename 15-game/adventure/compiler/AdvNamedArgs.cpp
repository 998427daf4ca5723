/*
 * Moves the arguments of a script command into the variables of the handler that compiles it. The
 * handler lists the names it accepts as CAdvArg entries; ReadNamedArgs finds the entry for each
 * argument, and Store checks the kind and writes through the entry's untyped pointer. Object and
 * field names pass a further check, which a handler can also call itself, as ReadCharArgs does for
 * an id. The entries hold addresses, so the variables must stay in place until ReadNamedArgs has
 * returned.
 */
#include "15-game/adventure/compiler/AdvNamedArgs.h"

#include <algorithm>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/text/SjisString.h"
#include "03-image/blend/BlendMode.h"
#include "05-script/CScriptCommand.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvPaths.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"

namespace {

// "." and ".." name this node and its parent in a node path, never an object.
bool IsPathWord(std::string_view part) { return part == "." || part == ".."; }

// The value kind each code requires; kind 0 for Any.
std::int32_t RequiredKind(AdvArgCode code) {
  switch (code) {
    case AdvArgCode::Bool:
      return kKindBool;
    case AdvArgCode::Int:
      return kKindInt;
    case AdvArgCode::Float:
      return kKindFloat;
    case AdvArgCode::Percent:
      return kKindPercent;
    case AdvArgCode::Color:
      return kKindColor;
    case AdvArgCode::Command:
      return kKindCommand;
    case AdvArgCode::Any:
      return kKindNone;
    // String and the codes that narrow it, such as Path or Easing, all arrive as text. End and
    // Refused would land here too, but Store turns them away before it asks.
    default:
      return kKindString;
  }
}

void Store(const CAdvCompiler& compiler, const CScriptValue& value, AdvArgCode code, void* destination) {
  // Must run before anything is written: Refused carries a null destination, and End, being 1,
  // lies below Bool. The casts further down need the code to match the pointer's type, a pairing
  // the CAdvArg factories make.
  if (code == AdvArgCode::Refused || code < AdvArgCode::Bool || code > AdvArgCode::FieldName) {
    RaiseSintaxError(kAdvCompilerFileId, 1201);
  }
  if (code != AdvArgCode::Any && value.GetKind() != RequiredKind(code)) {
    RaiseSintaxError(kAdvCompilerFileId, 1204);
  }
  switch (code) {
    case AdvArgCode::Bool:
      *static_cast<bool*>(destination) = value.GetBool();
      break;
    case AdvArgCode::Int:
      *static_cast<std::int32_t*>(destination) = value.GetInt();
      break;
    case AdvArgCode::Float:
    case AdvArgCode::Percent:
      *static_cast<float*>(destination) = static_cast<float>(value.GetFloat());
      break;
    case AdvArgCode::Color:
      *static_cast<std::uint32_t*>(destination) = value.GetColor();
      break;
    case AdvArgCode::String:
      *static_cast<std::string*>(destination) = value.GetString();
      break;
    case AdvArgCode::Command:
      *static_cast<CScriptCommand*>(destination) = *value.GetCommand();
      break;
    case AdvArgCode::Any:
      *static_cast<CScriptValue*>(destination) = value;
      break;
    case AdvArgCode::ObjectName:
      CheckObjectName(value.GetString());
      *static_cast<std::string*>(destination) = value.GetString();
      break;
    case AdvArgCode::FieldName:
      CheckFieldName(value.GetString());
      *static_cast<std::string*>(destination) = value.GetString();
      break;
    case AdvArgCode::Path:
      *static_cast<CPath*>(destination) = MakeResourcePath(compiler.GetBasePath(), value.GetString());
      break;
    case AdvArgCode::Easing: {
      const EasingCurve curve = FindEasingCurve(value.GetString());
      if (curve == nullptr) {
        RaiseSintaxError(kAdvCompilerFileId, 1241);
      }
      *static_cast<EasingCurve*>(destination) = curve;
      break;
    }
    case AdvArgCode::Blend: {
      // The modes are registered before the lookup so that it can find them; an id of 0 means an
      // unknown name.
      RegisterBlendModes();
      const int mode = GetBlendModeId(value.GetString());
      if (mode == 0) {
        RaiseInternalError(kAdvCompilerFileId, 1250);
      }
      *static_cast<std::int32_t*>(destination) = mode;
      break;
    }
    case AdvArgCode::Sampling: {
      const std::string& name = value.GetString();
      if (name != "Nearest" && name != "BieLinear") {
        RaiseSintaxError(kAdvCompilerFileId, 1258);
      }
      *static_cast<std::uint8_t*>(destination) = name == "Nearest" ? 0 : 1;
      break;
    }
    default:
      RaiseSintaxError(kAdvCompilerFileId, 1263);
  }
}

}  // namespace

// Arguments are stored in script order, so when a name is given twice the later value wins: a time
// of 100 and then 200 leaves 200. Values stored before a faulty argument stay stored.
void ReadNamedArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments, std::span<const CAdvArg> entries) {
  try {
    for (int i = 0; i < arguments.GetArgCount(); ++i) {
      const CScriptArg& argument = *arguments.GetArgAt(i);
      const CAdvArg* target = nullptr;
      for (const CAdvArg& entry : entries) {
        // An End entry closes the list early: entries behind it are not looked at.
        if (entry.code == AdvArgCode::End) {
          break;
        }
        if (entry.name == argument.GetName()) {
          target = &entry;
          break;
        }
      }
      if (target == nullptr) {
        RaiseSintaxError(kAdvCompilerFileId, 1281);
      }
      Store(compiler, argument.GetValue(), target->code, target->destination);
    }
  } catch (const CException&) {
    RaiseSintaxError(kAdvCompilerFileId, 1288);
  }
}

void CheckObjectName(std::string_view name) {
  if (name.empty()) {
    RaiseSintaxError(kAdvMainCommandFileId, 1301);
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // The second byte of a Shift-JIS character can equal an ASCII one such as a backslash, so the
    // pair is skipped whole. A lead byte at the very end has no partner and is refused.
    if (IsLeadByte(c)) {
      if (i + 1 == name.size()) {
        RaiseSintaxError(kAdvMainCommandFileId, 1307);
      }
      ++i;
      continue;
    }
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '/' || c == '.';
    if (!plain) {
      RaiseSintaxError(kAdvMainCommandFileId, 1314);
    }
  }
  // Neither byte of a two-byte character is '/' or '.', so the parts can be cut bytewise.
  for (std::size_t start = 0; start <= name.size();) {
    // Without a further slash the part runs to the end of the name, and start then passes size()
    // and ends the loop. "a/.." is cut into "a" and "..", and the second raises; an empty part, as
    // in "a//b", passes.
    const std::size_t slash = std::min(name.find('/', start), name.size());
    if (IsPathWord(name.substr(start, slash - start))) {
      RaiseSintaxError(kAdvMainCommandFileId, 1320);
    }
    start = slash + 1;
  }
}

// With "/" ruled out the name is a single part, so comparing it whole is enough: ".." is refused
// and "a..b" passes.
void CheckFieldName(std::string_view name) {
  if (name.empty()) {
    return;
  }
  // Neither byte of a two-byte character is '/' or ','. A ',' would start a path of its own from the view.
  if (name.find_first_of("/,") != std::string_view::npos || IsPathWord(name)) {
    RaiseSintaxError(kAdvCompilerFileId, 1330);
  }
}
