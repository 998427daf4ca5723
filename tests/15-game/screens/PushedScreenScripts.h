#pragma once

// The scripts of the config and save/load screens in the screens' tests.
namespace screentest {

inline constexpr const char* kConfigScript =
    "motion Main() { }\nmotion Enter() { }\nmotion Exit() { wait 500; }\nmotion BeginVoiceMenu() { }\n"
    "motion EndVoiceMenu() { }\nmotion InitializeDialog() { }\nmotion InitializeInstant() { }\n"
    "motion InitializeYes() { }\nmotion InitializeNo() { }\n";

// Panels build "Node" and "Node/Thumb"; the tests add recorders for "Node/Data" and "Node/New". Every label the
// screen runs is empty, so each state change completes at once.
inline constexpr const char* kSaveLoadScript =
    "class CPanel { method CPanel(int $number = 0, int $kind = 0) { CreateNode(name = \"Node\"); CreateNode(name = "
    "\"Node/Thumb\"); } }\n"
    "motion Main() { }\nmotion Start(bool $IsSave = false) { CreateNode(name = \"Data\"); }\nmotion Action_Enter() { "
    "}\n"
    "motion Action_ShowPage(int $page = 0) { }\nmotion Action_Exit() { }\nmotion Action_SaveEnd(string $target = \"\") "
    "{ }\n"
    "motion Action_SaveCaution() { }\nmotion Action_OverwriteCaution() { }\nmotion Action_SaveCautionOK(string $target "
    "= \"\") { }\n"
    "motion Action_SaveCautionCancel(string $target = \"\") { }\nmotion Action_LoadEnd() { }\nmotion "
    "Action_LoadCaution() { }\n"
    "motion Action_LoadCautionOK() { }\nmotion Action_LoadCautionCancel(string $target = \"\") { }\nmotion "
    "Action_MoveFromBegin() { }\n"
    "motion Action_MoveFromCancel() { }\nmotion Action_MoveToBegin() { }\nmotion Action_MoveToCancel(string $from = "
    "\"\") { }\n"
    "motion Action_MoveEnd() { }\nmotion Action_CopyFromBegin() { }\nmotion Action_CopyFromCancel() { }\n"
    "motion Action_CopyToBegin() { }\nmotion Action_CopyToCancel(string $from = \"\") { }\nmotion Action_CopyEnd() { "
    "}\n"
    "motion Action_DeleteFromBegin() { }\nmotion Action_DeleteFromCancel() { }\nmotion Action_DeleteCaution() { }\n"
    "motion Action_DeleteCautionOK(string $target = \"\") { }\nmotion Action_DeleteCautionCancel(string $target = "
    "\"\") { }\nmotion Action_DeleteEnd() { }\n";

}  // namespace screentest
