// The elements of class-definition files: image, frame, colour and object classes built from attribute blocks.
#include <string>

#include "02-base/errors/ErrorReport.h"
#include "03-image/blend/BlendMode.h"
#include "09-scene/node/WindowShapeStyle.h"
#include "10-action/OriginAlign.h"
#include "13-stage/CCompiledModule.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/readers/DefinitionReader.h"
#include "15-game/data/readers/GameDataErrors.h"

// Reads one element and stores the finished class under its name in the target map. Objects take a
// short path of their own; the picture kinds and "color" are first completed from the defaults and
// then built.
void CClassRegistry::ParseElement(CTokenizer& tokens, CFileState& file, const std::string& kind,
                                  const std::string& name, ClassMap& target) {
  // Only the target map is searched, so the same name may stand in another map. The test runs
  // before the block is parsed, so a repeated name is reported ahead of faults in its attributes.
  if (target.count(name) != 0) {
    RaiseSintaxError(kClassRegistryFileId, 17);
  }
  CScriptCommand block;
  if (kind == "object") {
    ParseAttributeBlock(tokens, "class", block);
    // Objects return before the defaults are merged, so an entry for them in elementDefaults_
    // would have no effect.
    target.emplace(name, BuildObjectClass(block, file));
    return;
  }
  ParseAttributeBlock(tokens, kind, block);
  // Defaults are looked up by the exact kind: those set for "image" do not reach a "frame"
  // element.
  if (const auto defaults = elementDefaults_.find(kind); defaults != elementDefaults_.end()) {
    for (int i = 0; i < defaults->second.GetArgCount(); ++i) {
      const CScriptArg* arg = defaults->second.GetArgAt(i);
      // An attribute written in the element wins over its default. With defaults for blend and ox,
      // a block that gives only ox = 10 keeps its 10 and gains just blend.
      if (block.FindArg(arg->GetName()) == nullptr) {
        block.AddValue(arg->GetName(), arg->GetValue());
      }
    }
  }
  // Mode 1 is the general case, 2 is for character files and 3 for face files. BuildPictureClass
  // only asks whether the mode is 1, so 2 and 3 currently give the same result.
  int originMode = 1;
  if (file.kind == kCharFile) {
    originMode = 2;
  } else if (file.kind == kFaceFile) {
    originMode = 3;
  }
  target.emplace(name, BuildPictureClass(block, kind, originMode));
}

// The locals start with the values an attribute keeps when neither the block nor the merged
// defaults give it. They are checked and turned into ids before they enter the class.
std::unique_ptr<CVisualClass> CClassRegistry::BuildPictureClass(const CScriptCommand& block, const std::string& kind,
                                                                int originMode) {
  std::string image;
  std::string blend = "Normal";
  std::string sampling = "Nearest";
  CScriptValue ox = MakeStringValue("Center");
  // Mode 1 starts from "Middle" and the other modes from "Bottom"; an oy in the block replaces
  // either.
  CScriptValue oy = MakeStringValue(originMode == 1 ? "Middle" : "Bottom");
  std::uint32_t staticColor = 0;
  std::string staticBlend = "Normal";
  std::string shape = "Flicker";
  std::uint32_t color = 0xFF000000;
  std::int32_t thick = 3;
  std::int32_t w = 800;
  std::int32_t h = 600;

  std::unique_ptr<CVisualClass> result;
  if (kind == "color") {
    block.GetArgs({CArgEntry::String("blend", blend), CArgEntry::Value("ox", ox), CArgEntry::Value("oy", oy),
                   CArgEntry::Color("color", color), CArgEntry::Int("w", w), CArgEntry::Int("h", h), CArgEntry::End()});
    auto colorClass = std::make_unique<CColorClass>();
    // A width or height of 0 passes; only negative sizes are rejected.
    if (w < 0 || h < 0) {
      RaiseSintaxError(kClassRegistryFileId, 65);
    }
    colorClass->blend = GetBlendModeId(blend);
    // An id of 0 is treated as a failed name lookup, so a finished class never carries blend 0.
    if (colorClass->blend == 0) {
      RaiseSintaxError(kClassRegistryFileId, 69);
    }
    colorClass->color = color;
    colorClass->w = w;
    colorClass->h = h;
    result = std::move(colorClass);
  } else {
    const bool frame = kind == "frame";
    if (frame) {
      block.GetArgs({CArgEntry::String("image", image), CArgEntry::String("blend", blend),
                     CArgEntry::String("sampling", sampling), CArgEntry::Value("ox", ox), CArgEntry::Value("oy", oy),
                     CArgEntry::Color("static_color", staticColor), CArgEntry::String("static_blend", staticBlend),
                     CArgEntry::String("shape", shape), CArgEntry::Color("color", color),
                     CArgEntry::Int("thick", thick), CArgEntry::End()});
    } else {
      block.GetArgs({CArgEntry::String("image", image), CArgEntry::String("blend", blend),
                     CArgEntry::String("sampling", sampling), CArgEntry::Value("ox", ox), CArgEntry::Value("oy", oy),
                     CArgEntry::Color("static_color", staticColor), CArgEntry::String("static_blend", staticBlend),
                     CArgEntry::End()});
    }
    std::unique_ptr<CImageClass> imageClass;
    // The frame is held through its base type so that the picture steps below serve both kinds;
    // its own fields follow at the end.
    if (frame) {
      imageClass = std::make_unique<CFrameClass>();
    } else {
      imageClass = std::make_unique<CImageClass>();
    }
    imageClass->imagePath = MakeCheckedPath(baseFolder_, image, kClassRegistryFileId, 98);
    imageClass->blend = GetBlendModeId(blend);
    if (imageClass->blend == 0) {
      RaiseSintaxError(kClassRegistryFileId, 101);
    }
    // The comparison is exact, so a definition file has to use one of these two spellings,
    // including "BieLinear" as written here.
    if (sampling == "Nearest") {
      imageClass->bilinear = false;
    } else if (sampling == "BieLinear") {
      imageClass->bilinear = true;
    } else {
      RaiseSintaxError(kClassRegistryFileId, 108);
    }
    imageClass->staticBlend = GetBlendModeId(staticBlend);
    if (imageClass->staticBlend == 0) {
      RaiseSintaxError(kClassRegistryFileId, 112);
    }
    imageClass->staticColor = staticColor;
    if (frame) {
      // The cast holds because the same flag chose CFrameClass when the object was made.
      auto& frameClass = static_cast<CFrameClass&>(*imageClass);
      frameClass.shape = ParseWindowShapeStyle(shape);
      if (frameClass.shape == 0) {
        RaiseSintaxError(kClassRegistryFileId, 119);
      }
      if (thick < 0) {
        RaiseSintaxError(kClassRegistryFileId, 122);
      }
      frameClass.color = color;
      frameClass.thick = thick;
    }
    result = std::move(imageClass);
  }
  // The results of both calls are dropped; the class keeps ox and oy themselves, not a parsed
  // alignment.
  ParseHorizontalAlign(ox);
  ParseVerticalAlign(oy);
  result->ox = ox;
  result->oy = oy;
  return result;
}

// Takes the script class and the request from the block and ties them to a compiled module. That
// module must already be in classScripts_ when the element is built.
std::unique_ptr<CVisualClass> CClassRegistry::BuildObjectClass(const CScriptCommand& block, const CFileState& file) {
  CScriptCommand classCommand;
  CScriptCommand requestCommand;
  block.GetArgs(
      {CArgEntry::Command("class", classCommand), CArgEntry::Command("request", requestCommand), CArgEntry::End()});
  // The lookup goes by the top file's path, and the same path is stored below, so CreateNode later
  // names the module that was checked here.
  const CCompiledModule* module = classScripts_.FindCompiled(file.topPath);
  if (module == nullptr) {
    RaiseSintaxError(kClassRegistryFileId, 143);
  }
  // Only the class name is checked at this point; the constructor arguments are stored without a
  // test.
  if (module->GetClasses().count(classCommand.GetName()) == 0) {
    RaiseSintaxError(kClassRegistryFileId, 146);
  }
  auto objectClass = std::make_unique<CObjectClass>();
  objectClass->modulePath = file.topPath;
  objectClass->classCommand = classCommand;
  objectClass->requestCommand = requestCommand;
  // The block's ox and oy are not read for objects: the origin is the number 0 on both axes, not
  // an alignment name as for pictures.
  objectClass->ox = MakeIntValue(0);
  objectClass->oy = MakeIntValue(0);
  return objectClass;
}
