#pragma once

#include <cstdint>
#include <string>

class CNodeBase;
class INodeListener;

// What script values and the engine functions reach of a scene node: a decor value follows the node's life as one
// of its listeners and reads its placement; the functions find nodes by path from the node of the calling script.
// Every scene node is one (CNodeBase).
class IScriptNode {
 public:
  // The scene node itself, for the scene's own users of a decor value.
  virtual CNodeBase* GetSceneNode() = 0;

  virtual void AddListener(INodeListener* listener) = 0;
  virtual void RemoveListener(INodeListener* listener) = 0;

  virtual std::string GetName() const = 0;
  virtual std::string GetPath() const = 0;
  virtual IScriptNode* ResolvePath(const std::string& path) = 0;
  virtual bool ExistsByPath(const std::string& path) = 0;
  virtual std::uint32_t GetRestActionTimeByPath(const std::string& path, std::int32_t kind) = 0;

  virtual double GetPosX() const = 0;
  virtual double GetPosY() const = 0;
  virtual double GetScaleX() const = 0;
  virtual double GetScaleY() const = 0;
  virtual double GetAngle() const = 0;
  virtual double GetOpacity() const = 0;
  // The stored origin translation: the negated origin.
  virtual double GetOriginTranslationX() const = 0;
  virtual double GetOriginTranslationY() const = 0;
  virtual std::int32_t GetDepth() const = 0;
  virtual double GetTempo() const = 0;
  virtual void GetSize(std::int32_t* width, std::int32_t* height) = 0;
  // A point of the node's child space, in global coordinates.
  virtual void ToGlobal(double& x, double& y) = 0;

 protected:
  ~IScriptNode() = default;
};
