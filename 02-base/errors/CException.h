#pragma once

#include <string>
#include <string_view>
#include <utility>

// The program's exception family. Thrown by value, caught by reference; each holds one message (Shift-JIS,
// possibly empty). CException_Abort ends the run after its box has already been shown.
class CException {
 public:
  virtual ~CException() = default;
  virtual std::string GetName() const = 0;
  const std::string& GetMessage() const { return message_; }

 protected:
  CException() = default;
  explicit CException(std::string message) : message_(std::move(message)) {}
  CException(const CException&) = default;
  CException& operator=(const CException&) = default;

 private:
  std::string message_;
};

#define MQ_DECLARE_EXCEPTION(ClassName, NameText)                                    \
  class ClassName : public CException {                                              \
   public:                                                                           \
    explicit ClassName(std::string message = {}) : CException(std::move(message)) {} \
    std::string GetName() const override { return NameText; }                        \
  };

MQ_DECLARE_EXCEPTION(CException_Abort, "AbortException")
MQ_DECLARE_EXCEPTION(CException_IO, "IOException")
MQ_DECLARE_EXCEPTION(CException_Movie, "MovieException")
MQ_DECLARE_EXCEPTION(CException_Operate, "OperateException")
MQ_DECLARE_EXCEPTION(CException_Variant, "VariantException")

#undef MQ_DECLARE_EXCEPTION

// Declared and caught, never raised: they stay abstract.
class CException_Sintax : public CException {
 protected:
  using CException::CException;
};

class CException_Script : public CException {
 protected:
  using CException::CException;
};
