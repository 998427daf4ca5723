#pragma once

#include <cstdint>
#include <memory>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptValue.h"

class CClassRegistry;
class CNodeBase;

// A named decor of the class-definition files: what a background, sprite, character pose or face name stands for.
// The origin values are kept as written (a number or an alignment name); the caller applies them.
class CVisualClass {
 public:
  enum Kind : int { kObject = 1, kColor = 2, kImage = 3, kFrame = 4 };

  virtual ~CVisualClass() = default;
  virtual Kind GetKind() const = 0;

  // A new scene node of the class at (0, 0), depth 0; the origins and an object's request are the caller's. With
  // markImageUsed a picture's path is recorded as used first. An object takes its script class from the registry's
  // class scripts, whatever host it is created in. Null for a kind this build does not know.
  std::unique_ptr<CNodeBase> CreateNode(CClassRegistry& registry, bool markImageUsed) const;

  CScriptValue ox;
  CScriptValue oy;
};

// A script object whose class is written in the class-definition file (or a file it includes).
class CObjectClass : public CVisualClass {
 public:
  Kind GetKind() const override { return kObject; }

  CPath modulePath;             // the class-definition file whose module holds the script class
  CScriptCommand classCommand;  // the script class's name and its constructor arguments
  CScriptCommand requestCommand;
};

// A plain colour rectangle.
class CColorClass : public CVisualClass {
 public:
  Kind GetKind() const override { return kColor; }

  std::uint32_t color = 0xFF000000;
  std::int32_t w = 800;
  std::int32_t h = 600;
  std::int32_t blend = 1;
};

// A picture.
class CImageClass : public CVisualClass {
 public:
  Kind GetKind() const override { return kImage; }

  CPath imagePath;
  std::int32_t blend = 1;
  bool bilinear = false;
  std::int32_t staticBlend = 1;
  std::uint32_t staticColor = 0;
};

// A picture with a drawn window shape around it.
class CFrameClass : public CImageClass {
 public:
  Kind GetKind() const override { return kFrame; }

  std::int32_t shape = 11;
  std::uint32_t color = 0xFF000000;
  std::int32_t thick = 3;
};
