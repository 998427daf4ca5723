#pragma once

// The paths on which scripts run scripts inside themselves on the native stack, as scripts of a test stage: each
// ends in the nesting box one level past the bound.

#include <string>

namespace nestingpaths {

// One path of nested runs. The script's label Begin starts it; the script counts the levels it entered in $depth
// and goes one level deeper while $depth < $limit (the sub-stages, whose scripts have variables of their own, carry
// both in their start call); fileId and line name the box of its refusal.
struct NestingPath {
  const char* name;
  const char* begin;
  const char* sub;
  int fileId;
  int line;
};

inline const NestingPath kPaths[] = {
    {"function", R"(int $r = 0;
function int f() { $depth = $depth + 1; if ($depth >= $limit) { return 0; } return f() + 1; }
motion Begin() { operate $r = f(); }
)",
     "", 20550, 313},
    {"call", R"(motion Begin() { operate $depth = $depth + 1; if ($depth < $limit) { call @Begin(); } }
)",
     "", 20580, 1596},
    {"create label", R"(class C {
  method OnButton_Create() {
    operate $depth = $depth + 1;
    if ($depth < $limit) { CreateButton(name = "../b" + String($depth), class = @C()); }
  }
}
motion Begin() { CreateButton(name = "b", class = @C()); }
)",
     "", 20083, 118},
    {"destroy label", R"(class D {
  method OnButton_Destroy() {
    operate $depth = $depth + 1;
    if ($depth < $limit) { CreateButton(name = "d", class = @D()); Delete(to = "d"); }
  }
}
motion Begin() { CreateButton(name = "d", class = @D()); Delete(to = "d"); }
)",
     "", 20083, 118},
    {"request", R"(class P {
  method Ping() { operate $depth = $depth + 1; if ($depth < $limit) { Request(to = ".", order = @Ping()); } }
}
motion Begin() { CreateObject(name = "o", class = @P()); Request(to = "o", order = @Ping()); }
)",
     "", 20083, 118},
    {"thread", R"(motion Spawn() {
  operate $depth = $depth + 1;
  if ($depth < $limit) { ThreadCreate(name = "t", call = @Spawn()); }
  wait 10;
}
motion Begin() { ThreadCreate(name = "t", call = @Spawn()); }
)",
     "", 20650, 98},
    {"sub-stage",
     R"(motion Begin() { CreateSubStage(name = "s", script = "sub.txt", call = @Start(depth = 1, limit = $limit)); }
)",
     R"(int $ran = 0;
motion Start(int $depth = 0, int $limit = 0) {
  operate $ran = 1;
  if ($depth < $limit) {
    CreateSubStage(name = "../s" + String($depth), script = "sub.txt", call = @Start(depth = $depth + 1, limit = $limit));
  }
  wait 100000;
}
)",
     20104, 161},
};

// The main script of a path: $limit and $depth, the path, Deep (n label calls, then the path), the button class K
// whose destroy label starts the path, and Main with the statements given and then a long wait.
inline std::string MainScript(const NestingPath& path, int limit, const std::string& statements) {
  return "int $limit = " + std::to_string(limit) + ";\nint $depth = 0;\n" + path.begin +
         "motion Deep(int $n = 0) { if ($n > 0) { call @Deep(n = $n - 1); } else { call @Begin(); } }\n"
         "class K { method OnButton_Destroy() { far_call \"main.txt\", @Begin(); } }\n"
         "motion Main() { " +
         statements + " wait 100000; }\n";
}

}  // namespace nestingpaths
