#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/serial/CBinaryStream.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/CScriptValue.h"
#include "09-scene/node/CNode.h"
#include "support/SjisLiteral.h"

// An int value with its declared type, as variables and arguments hold it.
inline CScriptTypedValue TypedInt(std::int32_t n) { return CScriptTypedValue(CScriptType(kKindInt), MakeIntValue(n)); }

// A stand-in scene node: a plain node with a fixed name, path, size and place in global coordinates, children
// selected by simple paths, and a record of the actions it was handed.
class CTestNode final : public CNode {
 public:
  explicit CTestNode(std::string name = "node", std::string path = "Root/node")
      : CNode(0, 0, 0), name_(std::move(name)), path_(std::move(path)) {}

  std::string GetName() const override { return name_; }
  std::string GetPath() const override { return path_; }
  void GetSize(std::int32_t* w, std::int32_t* h) override {
    *w = width;
    *h = height;
  }
  void AddAction(CAction* action) override { actions.push_back(action); }

  // Paths: "" is the node itself, "a/b" walks the children by name, "*" selects every child.
  CNodeBase* ResolvePath(const std::string& path) override {
    std::vector<CTestNode*> nodes = Select(path);
    return nodes.empty() ? nullptr : nodes.front();
  }
  bool ExistsByPath(const std::string& path) override { return !Select(path).empty(); }
  void AddActionByPath(const std::string& path, CAction* action) override {
    for (CTestNode* node : Select(path)) {
      node->actions.push_back(action);
    }
  }
  std::uint32_t GetRestActionTimeByPath(const std::string& path, std::int32_t kind) override {
    std::uint32_t rest = 0;
    for (CTestNode* node : Select(path)) {
      rest = std::max(rest, kind == 1 ? node->restActionTime : 0u);
    }
    return rest;
  }
  void LocalToGlobal(double& px, double& py, CNodeBase*) override {
    px += globalX;
    py += globalY;
  }

  std::vector<CTestNode*> Select(const std::string& path) {
    if (path.empty()) {
      return {this};
    }
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    std::vector<CTestNode*> selected;
    for (CTestNode* child : children) {
      if (first == "*" || child->GetName() == first) {
        for (CTestNode* node : child->Select(rest)) {
          selected.push_back(node);
        }
      }
    }
    return selected;
  }

  std::size_t ListenerCount() const { return GetListenerCount(); }

  std::int32_t width = 0, height = 0;
  // The node's own place in global coordinates, its running actions' rest time, its children and the actions it
  // was handed.
  double globalX = 0.0, globalY = 0.0;
  std::uint32_t restActionTime = 0;
  std::vector<CTestNode*> children;
  std::vector<CAction*> actions;

 private:
  std::string name_;
  std::string path_;
};

using Bytes = std::vector<std::uint8_t>;

// Little-endian 32-bit integers.
inline Bytes Ints(std::initializer_list<std::int32_t> values) {
  Bytes bytes;
  for (std::int32_t v : values) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
  }
  return bytes;
}

inline Bytes Text(const std::string& text) {
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

template <class T>
Bytes Written(const T& object) {
  CBinaryStream stream(true);
  object.Write(stream);
  return stream.GetData();
}

template <class T>
T ReadBack(const Bytes& bytes) {
  Bytes data = bytes;
  CBinaryStream stream(false, &data);
  T object;
  object.Serialize(stream);
  return object;
}

inline CScriptType ListOf(std::int32_t elementKind) { return CScriptType::MakeContainer(kKindList, elementKind); }
inline CScriptType VectorOf(std::int32_t elementKind) { return CScriptType::MakeContainer(kKindVector, elementKind); }
inline CScriptType SetOf(std::int32_t elementKind) { return CScriptType::MakeContainer(kKindSet, elementKind); }
inline CScriptType MapOf(std::int32_t keyKind, std::int32_t valueKind) {
  return CScriptType::MakeMap(CScriptType(keyKind), CScriptType(valueKind));
}

// A vector, list or set value of the type holding the items in order.
CScriptValue Filled(const CScriptType& type, std::initializer_list<CScriptValue> items);
// A map value of the type holding the (key, value) pairs.
CScriptValue FilledMap(const CScriptType& type, std::initializer_list<std::pair<CScriptValue, CScriptValue>> entries);

// Records message boxes; Expect... assert the fatal-error cascade that a call ends in.
class ScriptBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetErrorReportsForTest();
    boxes_.SetEcho(false);
  }
  void TearDown() override { ResetErrorReportsForTest(); }

  struct Box {
    std::string title;
    int fileId;
    int line;
    bool operator==(const Box&) const = default;
  };

  template <class F>
  std::vector<Box> AbortBoxes(F&& call) {
    boxes_.Clear();
    try {
      call();
      ADD_FAILURE() << "no fatal error";
    } catch (const CException_Abort&) {
    }
    std::vector<Box> boxes;
    for (const platform::BoxRequest& box : boxes_.Boxes()) {
      boxes.push_back({box.title, box.sourceFileId, box.line});
    }
    return boxes;
  }

  template <class F>
  void ExpectInternalError(F&& call, int fileId, int line) {
    const std::vector<Box> expected = {{"Internal Error", fileId, line}};
    EXPECT_EQ(AbortBoxes(call), expected) << "expected " << fileId << "/" << line;
  }

  platform::ScopedHeadlessMessageBoxes boxes_;
};
