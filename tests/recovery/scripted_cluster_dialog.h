#pragma once
// The read-error question of imaging answered from a script: the answers given in turn, the
// clusters asked about, and the threads it was asked on.
#include "recovery/imaging/cluster_error_dialog.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace scantest {

struct ScriptedAnswers {
    std::vector<std::pair<uint8_t, int64_t>> answers; // (choice, skip count); then stop
    std::vector<int64_t> askedAt;                     // cluster numbers, counted from 1
    std::vector<uint32_t> askedOn;                    // thread ids
};

// While it lives, the imaging thread asks the script.
class ScriptedDialogScope {
public:
    explicit ScriptedDialogScope(ScriptedAnswers& script);
    ~ScriptedDialogScope();
    ScriptedDialogScope(const ScriptedDialogScope&) = delete;
    ScriptedDialogScope& operator=(const ScriptedDialogScope&) = delete;
};

} // namespace scantest
