/*
 * Fills the settings tool's record and keeps a pointer to the current one, through which the shell
 * services find the build tag.
 */
#include "16-setwright/CToolDescription.h"

#include "01-platform/CodePage.h"
#include "02-base/system/ShellServices.h"

namespace {

// Not owned; the record must outlive its time as the current one.
const CToolDescription* gCurrent = nullptr;

// The returned text belongs to the record and lasts only while its buildTag is unchanged.
const char* CurrentBuildTag() { return gCurrent != nullptr ? gCurrent->buildTag.c_str() : nullptr; }

}  // namespace

CToolDescription::CToolDescription() {
  using platform::Utf8ToCp932;
  version = "1.0";
  buildTag = "KZD01T.C-1.0";
  title = Utf8ToCp932("ヴェスプリン 体験版 設定ツール");
  versionTitle = Utf8ToCp932("ヴェスプリン 体験版 設定ツール version 1.0");
  windowTitle = Utf8ToCp932("ヴェスプリン 体験版 設定ツール");
  engineLine = "HXM System version 6.082";
  aboutLine2 = Utf8ToCp932("ゲームを起動せずに画面・音声・操作の設定を変更します。");
  aboutLine3 = "Copyright (C) The Moonquill project.";
  instanceName = "KZD_VESPRIN_REZOZ_CONFIG";
}

const CToolDescription* GetCurrentToolDescription() { return gCurrent; }

void SetCurrentToolDescription(const CToolDescription* description) {
  gCurrent = description;
  // The services are fetched, changed in one entry and installed again, so the other entries are
  // kept.
  ShellServices services = GetShellServices();
  services.getBuildTag = description != nullptr ? &CurrentBuildTag : nullptr;
  InstallShellServices(services);
}
