/*
 * Forwards a text-viewer request to whichever backend the shared gBackends service hands out, and
 * lets callers swap that backend through the same object.
 */
#include "01-platform/TextViewer.h"

#include "01-platform/DesktopService.h"
#include "01-platform/headless/HeadlessTextViewer.h"

namespace platform {

namespace {

DesktopService<ITextViewerBackend, HeadlessTextViewer, &DesktopBackEnd::textViewers> gBackends;

}  // namespace

int ShowTextViewer(const TextViewerRequest& request) { return gBackends.Get().Show(request); }

ITextViewerBackend* SetTextViewerBackend(ITextViewerBackend* backend) { return gBackends.Install(backend); }

}  // namespace platform
