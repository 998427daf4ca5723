/*
 * Keeps a path's text in a reference-counted body and derives the other forms from it on demand.
 * The absolute form is made first, and the lower-case, relative and wide forms and the path's
 * parts come from it. A body's text does not change once set: assignment and reading give the path
 * another body, so its former copies keep theirs. Release gives up one share and leaves the
 * pointer null, so its caller must set a new body or be ending the path.
 */
#include "02-base/path/CPath.h"

#include <utility>

#include "02-base/path/PathText.h"
#include "02-base/serial/CBinaryStream.h"

struct CPath::CPathData {
  int references = 1;
  std::string text;
  // Caches: empty until computed; every form of an empty text is empty, so those are never written.
  std::string full;
  std::string lower;
  std::string relative;
  std::u16string wide;
};

CPath::CPathData* CPath::NewBody(std::string text) {
  auto* body = new CPathData;
  body->text = std::move(text);
  return body;
}

// Default paths are made by the thousand (every member path of a compiled statement): they share one body that
// is never counted, written or freed, since every form of an empty text is empty.
CPath::CPathData* CPath::EmptyBody() {
  // A plain pointer has no destructor to run at exit, so paths destroyed late can still be
  // compared with this body.
  static CPathData* const empty = new CPathData;
  return empty;
}

CPath::CPath() : body_(EmptyBody()) {}

// An empty or null text still gets a counted body of its own; the shared one is for default
// construction.
CPath::CPath(const char* text) : body_(NewBody(text != nullptr ? std::string(text) : std::string())) {}

CPath::CPath(const std::string& text) : body_(NewBody(text)) {}

CPath::CPath(const CPath& other) : CSerializable(other), body_(other.body_) {
  if (body_ != EmptyBody()) {
    ++body_->references;
  }
}

CPath& CPath::operator=(const CPath& other) {
  // This also covers self-assignment, where releasing could free the very body to be kept.
  if (body_ != other.body_) {
    if (other.body_ != EmptyBody()) {
      ++other.body_->references;
    }
    Release();
    body_ = other.body_;
  }
  return *this;
}

CPath::~CPath() { Release(); }

void CPath::Release() {
  if (body_ != EmptyBody() && --body_->references == 0) {
    delete body_;
  }
  body_ = nullptr;
}

void CPath::Serialize(CBinaryStream& stream) {
  if (stream.IsWriting()) {
    std::string relative = GetRelativePath();
    stream.TransferString(relative);
    return;
  }
  std::string text;
  stream.TransferString(text);
  // The new body is made before the old one is released, so a failed allocation leaves the path as
  // it was.
  CPathData* fresh = NewBody(std::move(text));
  Release();
  body_ = fresh;
}

const std::string& CPath::GetText() const { return body_->text; }

const std::string& CPath::GetFullPath() const {
  if (body_->full.empty() && !body_->text.empty()) {
    // Computed once per body: a later change of the base folder does not reach this path or the
    // copies sharing its body.
    body_->full = MakeAbsolutePath(body_->text);
  }
  return body_->full;
}

const std::string& CPath::GetLowerPath() const {
  if (body_->lower.empty() && !body_->text.empty()) {
    std::string lower = GetFullPath();
    ToLowerSJIS(lower);
    body_->lower = std::move(lower);
  }
  return body_->lower;
}

const std::string& CPath::GetRelativePath() const {
  if (body_->relative.empty() && !body_->text.empty()) {
    const std::string& full = GetFullPath();
    if (!full.empty()) {
      body_->relative = MakeRelativePath(full);
    }
  }
  return body_->relative;
}

std::string CPath::GetLowerRelativePath() const {
  std::string lower = GetRelativePath();
  ToLowerSJIS(lower);
  return lower;
}

const std::u16string& CPath::GetWidePath() const {
  if (body_->wide.empty() && !body_->text.empty()) {
    body_->wide = ToWide(GetFullPath());
  }
  return body_->wide;
}

std::string CPath::GetDirectory() const { return GetFolderPart(GetFullPath()); }

// The "::" picks the free function; without it the member would hide it.
std::string CPath::GetFileName() const { return ::GetFileName(GetFullPath()); }

std::string CPath::GetExtension() const { return ::GetExtension(GetFullPath()); }

bool CPath::IsRoot() const {
  // GetPathDepth leaves depth alone on some errors, hence the test of its code first. "C:\" has
  // depth 0, and so has "\\srv\share".
  int depth = -1;
  return GetPathDepth(GetFullPath(), depth) == kPathOk && depth == 0;
}

bool CPath::Equals(const CPath& other) const { return body_ == other.body_ || GetLowerPath() == other.GetLowerPath(); }
