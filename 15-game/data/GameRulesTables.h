#pragma once

class CFunctionScope;
class CPath;
class CVariableScope;

// What the game database needs of the game-rule tables (heroines, favors, the map), which the story-flow layer
// builds above this one: they are read last, with the compile interfaces their favor conditions are compiled in.
class IGameRulesTables {
 public:
  virtual ~IGameRulesTables() = default;
  virtual void SetCompileContext(CVariableScope* nameScope, CFunctionScope* functionCall) = 0;
  virtual void Clear() = 0;
  virtual void ReadCharacterFile(const CPath& path) = 0;
  virtual void ReadFavorFile(const CPath& path) = 0;
  virtual void ReadMapFile(const CPath& path) = 0;
};
