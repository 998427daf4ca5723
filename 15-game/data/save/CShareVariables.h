#pragma once

#include <cstdint>

#include "02-base/serial/CDateTime.h"
#include "05-script/CCallRecord.h"
#include "05-script/CScriptStruct.h"
#include "13-stage/ShareVariables.h"

class CPath;
class CShareDeclarations;

// The engine's share variables: the values of the "share" declarations of "System/Data.def" as the scripts see
// them, and a copy as they were last read, reset or written, so that a scene change writes "Share.dat" only when
// they changed. "Share.dat": "SharData", version 100, the block (marker, save time, values) scrambled twice with
// this file's own key, then the seed of the second pass.
class CShareVariables final : public IShareVariables {
 public:
  static constexpr std::int32_t kVersion = 100;

  // Results of Read; Write gives SaveFile's code.
  enum Result : int {
    kOk = 0,
    kLoadFailed = 1,  // also a file larger than kLargestProgressFile
    kBadMagic = 2,    // also a file too short for the magic
    kBadVersion = 3,  // also a file too short for the version
    kDamaged = 5,     // the block's final state or marker does not match, or the file is too short for them
    kMismatch = 100,  // the values are not the declared set, or they end early
  };

  // The declarations the values start from and are checked against (none: an empty set and no check); not owned.
  explicit CShareVariables(const CShareDeclarations* declarations);

  // Save time now, values and saved copy from the declared "share" set.
  void Reset();
  int Read(const CPath& path);
  // Save time now; the saved copy becomes the values, then the file is written through the atomic writer.
  int Write(const CPath& path);

  // The variable of a plain name, or null.
  CScriptTypedValue* Find(const CQualifiedName& name) override;
  // When the values differ from the saved copy, writes "Share.dat" of the user-data folder (path names it): 0 when
  // written or unchanged, else SaveFile's code.
  int SaveIfChanged(CPath& path) override;

  CScriptStruct& GetValues() { return current_; }
  bool HasChanged() const { return !current_.IsEqual(saved_); }
  const CDateTime& GetSaveTime() const { return saveTime_; }

 private:
  const CShareDeclarations* declarations_;
  CDateTime saveTime_;
  CScriptStruct current_;
  CScriptStruct saved_;
};
