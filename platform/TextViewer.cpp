/*
 * Shows a text through the backend that gBackends picks anew for each call.
 */
#include "platform/TextViewer.h"

#include "platform/DesktopService.h"
#include "platform/headless/HeadlessTextViewer.h"

namespace platform {

namespace {

DesktopService<ITextViewerBackend, HeadlessTextViewer, &DesktopBackEnd::textViewers> gBackends;

}  // namespace

int ShowTextViewer(const TextViewerRequest& request) { return gBackends.Get().Show(request); }

// The caller keeps ownership, so a backend must stay alive until it is replaced; nullptr ends the
// override.
ITextViewerBackend* SetTextViewerBackend(ITextViewerBackend* backend) { return gBackends.Install(backend); }

}  // namespace platform
