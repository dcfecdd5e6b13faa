/*
 * Replaces the imaging error dialog with one that takes its answers from a script and records each
 * question, for as long as a ScriptedDialogScope lives.
 */
#include "tests/recovery/scripted_cluster_dialog.h"

#include "host/thread_id.h"

#include <memory>

namespace scantest {

using namespace XQV;

namespace {

class ScriptedDialog : public IXQVClusterErrorDialog {
public:
    explicit ScriptedDialog(ScriptedAnswers& script) : script_(script) {}
    void Execute(TXQVClusterErrorState& state) override {
        // Questions asked so far give the index of the next answer; with two answers, the third
        // question gets cecStop.
        const size_t i = script_.askedAt.size();
        script_.askedAt.push_back(state.ClusterNumber);
        script_.askedOn.push_back(host::CurrentThreadId());
        const auto answer = i < script_.answers.size()
                                ? script_.answers[i]
                                : std::make_pair(uint8_t(cecStop), int64_t(1));
        state.Choice = answer.first;
        state.SkipCount = answer.second;
    }

private:
    ScriptedAnswers& script_;
};

} // namespace

ScriptedDialogScope::ScriptedDialogScope(ScriptedAnswers& script) {
    // The script is captured by reference and must outlive the scope.
    SetClusterErrorDialogFactory([&script] { return std::make_unique<ScriptedDialog>(script); });
}

ScriptedDialogScope::~ScriptedDialogScope() {
    SetClusterErrorDialogFactory({});
}

} // namespace scantest
