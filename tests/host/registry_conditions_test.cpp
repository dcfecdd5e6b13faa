// Changes that depend on what the store holds are judged on the file read under the save's
// lock: another process that saves between a session's read and its save loses nothing, and
// the condition is judged on what it saved.
#include "host/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/temporary_registry.h"

#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

using host::Registry;
using host::RegistryValue;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

bool SaveString(const QString& key, const QString& name, const QString& value) {
    Registry reg;
    return reg.OpenKey(key, true) && reg.WriteString(name, value) && reg.Flush();
}

// Saves args[1] = args[2] in the key args[0], in the store of the folder args[3].
CHILD_ROLE(registry_saves_one_value) {
    Registry::SetHiveFolder(host::RegistryHive::CurrentUser, args.value(3));
    return SaveString(args.value(0), args.value(1), args.value(2)) ? 0 : 3;
}

// The string value of Key as the store's file has it now; empty when it is not there.
QString ValueNow(const QString& key, const QString& name) {
    Registry::ResetHives();
    Registry reg;
    QString value;
    return reg.OpenKeyReadOnly(key) && reg.ReadString(name, value) ? value : QString();
}

bool KeyNow(const QString& key) {
    Registry::ResetHives();
    Registry reg;
    return reg.KeyExists(key);
}

struct ConditionCase {
    const char* Name;
    // The store before the session reads it.
    std::function<bool()> Before;
    // The session's read and change; False when the condition does not hold on that read.
    std::function<bool(Registry& reg)> Change;
    // What another process saves between the session's read and its save: key, name, value.
    const char* OtherKey;
    const char* OtherName;
    const char* OtherValue;
    // Whether the condition still holds with the other's save.
    bool HoldsAfterTheOthers;
    // What the store holds in the end, with and without the other's save.
    std::function<void(bool othersSaved)> Check;
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.Name;
}

const ConditionCase kConditions[] = {
    {"empty_key_is_deleted_only_while_empty",
     [] { return Registry().OpenKey(S("Software\\Vendor"), true); },
     [](Registry& reg) { return reg.DeleteKeyIfEmpty(S("Software\\Vendor")); },
     "Software\\Vendor\\OtherProgram\\Kept", "Name", "theirs", false,
     [](bool othersSaved) {
         EXPECT_EQ(KeyNow(S("Software\\Vendor")), othersSaved);
         if (othersSaved) {
             EXPECT_EQ(ValueNow(S("Software\\Vendor\\OtherProgram\\Kept"), S("Name")), S("theirs"));
         }
     }},
    {"keys_above_go_only_while_empty",
     [] { return SaveString(S("Software\\Velmora\\Tiny"), S("Path"), S("/t")); },
     [](Registry& reg) {
         reg.DeleteKey(S("Software\\Velmora\\Tiny"));
         reg.DeleteEmptyKeysAbove(S("Software\\Velmora\\Tiny"));
         return true;
     },
     "Software\\Velmora\\Other", "Path", "/o", true,
     [](bool othersSaved) {
         EXPECT_FALSE(KeyNow(S("Software\\Velmora\\Tiny")));
         EXPECT_EQ(KeyNow(S("Software")), othersSaved);
         if (othersSaved) {
             EXPECT_EQ(ValueNow(S("Software\\Velmora\\Other"), S("Path")), S("/o"));
         }
     }},
    {"value_is_written_only_where_there_is_none",
     [] { return Registry().OpenKey(S("Software\\Tiny"), true); },
     [](Registry& reg) {
         RegistryValue mine;
         mine.text = S("mine");
         return reg.OpenKey(S("Software\\Tiny"), false) && reg.WriteValue(S("Path"), mine, true);
     },
     "Software\\Tiny", "Path", "theirs", false,
     [](bool othersSaved) {
         EXPECT_EQ(ValueNow(S("Software\\Tiny"), S("Path")), othersSaved ? S("theirs") : S("mine"));
     }},
    {"value_is_deleted_only_while_it_is_the_one_read",
     [] { return SaveString(S("Software\\Run"), S("Tiny"), S("/p/tiny")); },
     [](Registry& reg) {
         if (!reg.OpenKey(S("Software\\Run"), false))
             return false;
         const auto value = reg.ReadValue(S("Tiny"));
         return value && reg.DeleteValueIfSame(*value);
     },
     "Software\\Run", "Tiny", "/other/program", false,
     [](bool othersSaved) {
         EXPECT_EQ(ValueNow(S("Software\\Run"), S("Tiny")),
                   othersSaved ? S("/other/program") : QString());
     }},
};

class ConditionalChange : public testing_support::TemporaryRegistryTest,
                          public testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionalChange, IsJudgedOnWhatAnotherProcessSavedMeanwhile) {
    const ConditionCase& c = GetParam();
    for (const bool othersSave : {false, true}) {
        SCOPED_TRACE(othersSave ? "another process saves meanwhile" : "alone");
        Registry::ResetHives();
        QFile::remove(HiveFile());
        ASSERT_TRUE(c.Before() && Registry().Flush());
        Registry::ResetHives();
        Registry reg;
        EXPECT_TRUE(c.Change(reg));
        if (othersSave) {
            QProcess other;
            testing_support::StartChild(
                other, S("registry_saves_one_value"),
                {S(c.OtherKey), S(c.OtherName), S(c.OtherValue), HiveFolder()});
            ASSERT_TRUE(testing_support::PumpUntilFinished(other));
            ASSERT_EQ(other.exitCode(), 0);
        }
        EXPECT_TRUE(reg.Flush());
        EXPECT_EQ(reg.ConditionsHeld(), !othersSave || c.HoldsAfterTheOthers);
        c.Check(othersSave);
    }
}

INSTANTIATE_TEST_SUITE_P(Store, ConditionalChange, testing::ValuesIn(kConditions),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
