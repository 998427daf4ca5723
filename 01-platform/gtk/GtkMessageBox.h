#pragma once

#include "01-platform/MessageBox.h"

namespace platform {

// Boxes as GTK message dialogs: the Windows buttons, icon and default button of the style, texts converted from
// code page 932. A box that offers no cancel cannot be closed without an answer.
class GtkMessageBoxSink : public IMessageBoxSink {
 public:
  int Show(const BoxRequest& request) override;
};

}  // namespace platform
