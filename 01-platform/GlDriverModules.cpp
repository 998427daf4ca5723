#include "01-platform/GlDriverModules.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// Mesa's DRI drivers ("dri/<name>_dri.so", and the gallium library newer ones share) and its GLX vendor library.
bool IsGlDriverModule(std::string_view path) {
  const std::string_view name = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
  return (name.ends_with("_dri.so") && path.find("/dri/") != std::string_view::npos) ||
         name.starts_with("libgallium") || name.starts_with("libGLX_mesa.so");
}

int CollectGlDriverModule(dl_phdr_info* info, size_t, void* data) {
  if (info->dlpi_name != nullptr && IsGlDriverModule(info->dlpi_name)) {
    static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
  }
  return 0;
}

}  // namespace

void KeepGlDriverModulesLoaded() {
  std::vector<std::string> modules;
  dl_iterate_phdr(&CollectGlDriverModule, &modules);
  for (const std::string& module : modules) {
    // Opened once more, never closed, and marked to stay whatever else closes it; nothing is loaded anew.
    dlopen(module.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

}  // namespace platform
