#pragma once

#include <string>

#include "02-base/serial/CSerializable.h"

// The program's file name value. Copies share one reference-counted body that keeps the text as given and fills
// in its absolute, lower-case, relative and wide forms on first request. Relative texts start at the base folder
// in force when the absolute form is first asked for. Main thread only: bodies are shared without locks.
class CPath : public CSerializable {
 public:
  CPath();
  // A null text gives an empty path.
  explicit CPath(const char* text);
  explicit CPath(const std::string& text);
  CPath(const CPath& other);
  CPath& operator=(const CPath& other);
  ~CPath() override;

  // Write mode stores the relative form as a terminated string; read mode gives the path a new body with the
  // stored text.
  void Serialize(CBinaryStream& stream) override;

  // The text exactly as the path was made.
  const std::string& GetText() const;
  const std::string& GetFullPath() const;
  // The comparison key: the absolute form with A-Z lower-cased.
  const std::string& GetLowerPath() const;
  const std::string& GetRelativePath() const;
  // Not cached.
  std::string GetLowerRelativePath() const;
  const std::u16string& GetWidePath() const;
  // Folder of the absolute form, without a final separator.
  std::string GetDirectory() const;
  std::string GetFileName() const;
  // Lower case, without the dot; empty when there is none.
  std::string GetExtension() const;
  // A drive root, a bare '\' or a network share.
  bool IsRoot() const;
  // Same body, or the same lower-case absolute form.
  bool Equals(const CPath& other) const;

 private:
  struct CPathData;
  static CPathData* NewBody(std::string text);
  static CPathData* EmptyBody();
  void Release();

  CPathData* body_;
};
