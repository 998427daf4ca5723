#pragma once

#include "05-script/CExprEnvironment.h"

class CDecorNameSets;
class CNodeBase;

// What a call of a game function sees beside its arguments: the decor names of the screen whose script runs the
// expression, and the decor in whose context it is evaluated (null when none).
class CGameCallEnvironment : public CExprEnvironment {
 public:
  CGameCallEnvironment(const CDecorNameSets& names, CNodeBase* decor) : names_(names), decor_(decor) {}

  const CDecorNameSets& GetNames() const { return names_; }
  CNodeBase* GetDecor() const { return decor_; }

 private:
  const CDecorNameSets& names_;
  CNodeBase* decor_;
};
