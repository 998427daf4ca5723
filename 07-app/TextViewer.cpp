/*
 * Loads a file's bytes, hands them unconverted to the platform's text viewer and reports a viewer
 * that could not be shown.
 */
#include "07-app/TextViewer.h"

#include <vector>

#include "01-platform/TextViewer.h"
#include "02-base/fs/CFile.h"
#include "02-base/path/CPath.h"
#include "07-app/ShellBox.h"

int CTextViewer::Run(const std::string& title, platform::WindowHandle owner, const CPath& file) {
  std::vector<std::uint8_t> bytes;
  // Bytes left by a failed load are dropped, so no partial text appears.
  if (LoadFile(file, bytes, true) != 0) {
    bytes.clear();
  }
  platform::TextViewerRequest request;
  request.owner = owner;
  request.title = title;
  request.text.assign(bytes.begin(), bytes.end());
  request.largeIcon = largeIcon_;
  request.smallIcon = smallIcon_;
  const int result = platform::ShowTextViewer(request);
  // The caller still receives the -1 after the box.
  if (result == -1) {
    ShowShellError(owner, "テキストダイアログの生成に失敗しました。");
  }
  return result;
}
