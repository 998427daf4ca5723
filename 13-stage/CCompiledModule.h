#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "02-base/path/CPath.h"
#include "05-script/CScriptModule.h"
#include "06-text/style/TextStyleTable.h"
#include "13-stage/CCompiledClass.h"

// One compiled script file: its version, the global scope (motions, functions, global variables), its classes and
// struct definitions by name, the text styles its `style` definitions made and the module aliases its `module`
// directives declared. Everything belongs to it.
class CCompiledModule final : public CScriptModule {
 public:
  using ClassMap = std::map<std::string, std::unique_ptr<CCompiledClass>, std::less<>>;
  using AliasMap = std::map<std::string, CPath, std::less<>>;

  static constexpr std::int32_t kDefaultVersion = 100;

  explicit CCompiledModule(CPath path) : path_(std::move(path)) {}
  CCompiledModule(const CCompiledModule&) = delete;
  CCompiledModule& operator=(const CCompiledModule&) = delete;

  // CScriptModule.
  const CPath& GetPath() const override { return path_; }
  const CScriptClass& GetGlobalScope() const override { return globalScope_; }
  CMemberMap& GetVariables() override { return globalScope_.GetMembers().GetMembers(); }
  // A struct definition of that name, else a class of that name, else null.
  const CScriptClass* FindClass(std::string_view name) const override;
  const CPath* FindImport(std::string_view alias) const override;

  // Deletes every motion, function, global variable, class, struct, text style and alias; the version goes back to
  // 100.
  void Clear();

  std::int32_t GetVersion() const { return version_; }
  void SetVersion(std::int32_t version) { version_ = version; }
  CCompiledClass& GetScope() { return globalScope_; }
  const CCompiledClass& GetScope() const { return globalScope_; }
  ClassMap& GetClasses() { return classes_; }
  const ClassMap& GetClasses() const { return classes_; }
  ClassMap& GetStructs() { return structs_; }
  const ClassMap& GetStructs() const { return structs_; }
  AliasMap& GetAliases() { return aliases_; }
  const AliasMap& GetAliases() const { return aliases_; }
  const CCompiledClass* FindStruct(std::string_view name) const;
  CTextStyleTable& GetTextStyles() { return styles_; }
  const CTextStyleTable& GetTextStyles() const { return styles_; }
  const CTextStyleTable* GetTextStyleTable() const override { return &styles_; }

 private:
  CPath path_;
  std::int32_t version_ = kDefaultVersion;
  CCompiledClass globalScope_;
  ClassMap classes_;
  ClassMap structs_;
  CTextStyleTable styles_;
  AliasMap aliases_;
};
