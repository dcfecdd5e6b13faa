// The per-thread error records: fallback to the main thread's record, registration,
// the override, first-error-wins, and the raise policy.
#include "core/errors/thread_errors.h"
#include "host/thread_id.h"

#include <gtest/gtest.h>
#include <thread>

using namespace XCore;

namespace {

class ErrorRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        StartupErrorRegistry();
        ClearThreadError();
    }
    // Started again after each test, because one of them shuts the registry down and the next
    // users of the error functions need it working.
    void TearDown() override { StartupErrorRegistry(); }
};

// Returns only after the thread has ended, so the caller can look at the records without a race.
template <typename F> void onThread(F f) {
    std::thread t(f);
    t.join();
}

} // namespace

TEST_F(ErrorRegistry, UnregisteredThreadSharesTheMainRecord) {
    // This thread never registers, so its error goes to the main thread's record.
    onThread([] { SetThreadError(44); });
    EXPECT_EQ(GetThreadErrorCode(), 44);
}

TEST_F(ErrorRegistry, RegisteredThreadKeepsItsOwnRecordUntilUnregistered) {
    onThread([] {
        const uint32_t self = host::CurrentThreadId();
        RegisterErrorThread(self);
        SetThreadError(44);
        EXPECT_EQ(GetThreadErrorCode(), 44);
        UnregisterErrorThread(self);
        // With its own record gone the thread is back on the main one. That is still 0, because
        // the 44 was written to the thread's own record.
        EXPECT_EQ(GetThreadErrorCode(), 0);
    });
    EXPECT_EQ(GetThreadErrorCode(), 0);
}

TEST_F(ErrorRegistry, OverrideRoutesMainThreadWritesToTheOtherThread) {
    uint32_t other = 0;
    // The thread ends without unregistering, so its record stays behind under its id and the
    // override can point to it.
    std::thread t([&] {
        other = host::CurrentThreadId();
        RegisterErrorThread(other);
    });
    t.join();
    SetErrorThreadOverride(other);
    SetThreadError(45, 0, QStringLiteral("f"));
    ClearErrorThreadOverride();
    EXPECT_EQ(GetThreadErrorCode(), 0);
    // The override applies to reads as well: the main thread's own record held 0 a moment ago, and
    // now the same call gives 45.
    SetErrorThreadOverride(other);
    EXPECT_EQ(GetThreadErrorCode(), 45);
    ClearErrorThreadOverride();
    // Removes the record the finished thread left, which nobody else would do.
    UnregisterErrorThread(other);
}

TEST_F(ErrorRegistry, FirstErrorWinsUntilOverwritten) {
    SetThreadErrorIfEmpty(44);
    SetThreadErrorIfEmpty(45);
    EXPECT_EQ(GetThreadErrorCode(), 44);
    SetThreadError(45, 7, QStringLiteral("x"));
    EXPECT_EQ(GetThreadErrorCode(), 45);
    SetThreadErrorPolicy(TXErrorPolicy::Of({1, 11}));
    // A successful result wipes the code, the system code 7 and the text "x", but leaves the
    // policy set just before.
    SetThreadResult(true, 0);
    const TXErrorData d = GetThreadError();
    EXPECT_EQ(d.Code, 0);
    EXPECT_EQ(d.SysCode, 0);
    EXPECT_TRUE(d.Text.isEmpty());
    EXPECT_TRUE(d.Policy.Contains(11));
}

TEST_F(ErrorRegistry, RaisingAnEmptyRecordRaisesThree) {
    try {
        // There is no error to raise here, so the call raises code 3 and also stores it in the
        // record.
        RaiseThreadError();
        FAIL();
    } catch (const EXError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("3"));
    }
    EXPECT_EQ(GetThreadErrorCode(), 3);
}

struct PolicyCase {
    const char* name;
    std::vector<int> raiseOn;
    int32_t code;
    bool raises;
};

void PrintTo(const PolicyCase& c, std::ostream* os) {
    *os << c.name;
}

class RaisePolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(RaisePolicy, CheckRaisesExactlyWhenThePolicyNamesTheCode) {
    TXErrorData d = TXErrorData::CreateCode(GetParam().code);
    d.SetPolicy(TXErrorPolicy::Of(GetParam().raiseOn));
    if (GetParam().raises) {
        try {
            d.Check();
            FAIL();
        } catch (const EXError& e) {
            // The message carries the code as it was set: 1000 is matched against the policy as 3
            // but still reported as 1000.
            EXPECT_EQ(e.Message(), QString::number(GetParam().code));
        }
    } else {
        EXPECT_NO_THROW(d.Check());
    }
}

// A 0 in the set matches any error, even -1, which no other entry here matches. 1000 is looked up
// as 3, so {3} raises on it and {1, 11} does not.
INSTANTIATE_TEST_SUITE_P(Table, RaisePolicy,
                         ::testing::Values(PolicyCase{"Read_NotInSet", {1, 11}, 44, false},
                                           PolicyCase{"DeviceGone", {1, 11}, 11, true},
                                           PolicyCase{
                                               "Network_CountsAsThree", {1, 11}, 1000, false},
                                           PolicyCase{"Negative_NotAny", {1, 11}, -1, false},
                                           PolicyCase{"Any_Negative", {0}, -1, true},
                                           PolicyCase{"Any_Network", {0}, 1000, true},
                                           PolicyCase{"Three_Network", {3}, 1000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrorRegistry, ToTextKeepsTheBlankBeforeAnEmptyText) {
    // Code, system code and text are joined by single blanks, so an empty text leaves one at the
    // end.
    EXPECT_EQ(TXErrorData::Create(44, 0, QString()).ToText(), QStringLiteral("44 0 "));
}

TEST_F(ErrorRegistry, AfterShutdownWritersDoNothingAndReadersGiveDefaults) {
    // Set before the shutdown to show that neither this 44 nor the later 45 can be read
    // afterwards: the code is then 3 and the text empty.
    SetThreadError(44, 0, QStringLiteral("t"));
    ShutdownErrorRegistry();
    SetThreadError(45);
    EXPECT_EQ(GetThreadErrorCode(), 3);
    EXPECT_TRUE(GetThreadErrorText().isEmpty());
}

TEST_F(ErrorRegistry, ScopedThreadRecordInheritsTheMainPolicy) {
    SetThreadErrorPolicy(TXErrorPolicy::Of({1, 11}));
    onThread([] {
        // The scope's new record starts with the main thread's policy, so 11 raises here without a
        // policy being set on this thread. The error itself stays out of the main record.
        TXThreadErrorScope scope;
        SetThreadError(11);
        EXPECT_THROW(CheckThreadError(), EXError);
    });
    EXPECT_EQ(GetThreadErrorCode(), 0);
}
