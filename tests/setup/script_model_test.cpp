// The install script model: when an item runs, how texts are found, and copying items.
#include "setup/script/script_filers.h"
#include "setup/script/system_items.h"
#include "tests/setup/sample_script.h"

#include "host/owned.h"

#include <gtest/gtest.h>

using namespace XInstall;

namespace {

// One row of the table: the first three values describe the item's condition and the flags of the
// run, the next two limit the item to a language or a component. A row that leaves out the last
// fields gets no limit and expects the item not to run.
struct CanRunCase {
    const char* Name;
    TXUIConditions Condition;
    TXUIConditions RunFlags;
    int32_t ItemLgID = 0;
    uint8_t Component = 0;
    bool Expected = false;
};

// googletest finds this by the argument's type and prints the row's name in a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const CanRunCase& c, std::ostream* os) {
    *os << c.Name;
}

// Joins the members into one bit set, so a row can list conditions by name. A plain 0 in the table
// is the set without members.
constexpr TXUIConditions C(std::initializer_list<TXUICondition> members) {
    TXUIConditions set = 0;
    for (TXUICondition m : members)
        set |= ConditionBit(m);
    return set;
}

class ItemConditions : public testing::TestWithParam<CanRunCase> {};

// Each row meets the same run: language 1033 with component 1 selected. A row with component 2
// therefore names one that is not selected, and one with language 1031 names a foreign one. Only
// the run flags come from the row.
TEST_P(ItemConditions, DecideWhetherTheItemRuns) {
    const CanRunCase& c = GetParam();
    host::Owned<TXUIFolderItem> item(host::Construct<TXUIFolderItem>());
    item->Condition = c.Condition;
    item->SetLgID(c.ItemLgID);
    item->Component = c.Component;
    TXInstallRunState state;
    state.LanguageID = 1033;
    state.RunFlags = c.RunFlags;
    state.SelectedComponents.set(1);
    EXPECT_EQ(CanRun(*item, state), c.Expected);
}

// The rows fix how conditions combine. An item without conditions does not run, and a language or
// component of 0 sets no limit. In a demo run cdAlways is not enough; cdDemo must be set. If both
// cdReinstall and cdNotReinstall are set, cdReinstall decides: with no earlier installation
// flagged the item stays out, though cdNotReinstall alone would fit. cdOld and cdNotReinstall must
// both hold, so a missing cdOld flag stops the item. cdDemo next to cdOld does not hold the item
// back outside a demo run.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemConditions,
    testing::Values(
        CanRunCase{"empty_never", 0, 0, 0, 0, false},
        CanRunCase{"empty_never_in_demo", 0, C({cdDemo}), 0, 0, false},
        CanRunCase{"always", C({cdAlways}), 0, 0, 0, true},
        CanRunCase{"other_language", C({cdAlways}), 0, 1031, 0, false},
        CanRunCase{"run_language", C({cdAlways}), 0, 1033, 0, true},
        CanRunCase{"component_selected", C({cdAlways}), 0, 0, 1, true},
        CanRunCase{"component_not_selected", C({cdAlways}), 0, 0, 2, false},
        CanRunCase{"demo_run_skips_always", C({cdAlways}), C({cdDemo}), 0, 0, false},
        CanRunCase{"demo_run_runs_demo", C({cdDemo}), C({cdDemo}), 0, 0, true},
        CanRunCase{"demo_alone_outside_demo", C({cdDemo}), 0, 0, 0, false},
        CanRunCase{"not_card_mode_always", C({cdNotCardMode}), 0, 0, 0, true},
        CanRunCase{"all_users_never", C({cdAllUsers}), 0, 0, 0, false},
        CanRunCase{"single_user_passes", C({cdSingleUser}), 0, 0, 0, true},
        CanRunCase{"reinstall_found", C({cdReinstall}), C({cdReinstall}), 0, 0, true},
        CanRunCase{"reinstall_not_found", C({cdReinstall}), 0, 0, 0, false},
        CanRunCase{"not_reinstall_found", C({cdNotReinstall}), C({cdReinstall}), 0, 0, false},
        CanRunCase{"reinstall_pair_set_wins", C({cdReinstall, cdNotReinstall}), 0, 0, 0, false},
        CanRunCase{"old_and_not_reinstall", C({cdOld, cdNotReinstall}), C({cdOld}), 0, 0, true},
        CanRunCase{"old_missing", C({cdOld, cdNotReinstall}), 0, 0, 0, false},
        CanRunCase{"demo_with_old_outside_demo", C({cdDemo, cdOld}), C({cdOld}), 0, 0, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Selected holds the indexes of the chosen applications, and Expected the name of the text item
// that must be found for them.
struct ReadmeCase {
    const char* Name;
    std::vector<int> Selected;
    const char* Expected;
};

void PrintTo(const ReadmeCase& c, std::ostream* os) {
    *os << c.Name;
}

// The run state is shared by the whole process, so it is reset before and after each test; a
// language or selection left behind would change the result of the next one.
class ReadmeTexts : public testing::TestWithParam<ReadmeCase> {
protected:
    void SetUp() override {
        InstallRunState().Reset();
        InstallRunState().LanguageID = 1033;
        script_.reset(host::Construct<TXInstall>());
        for (uint8_t appIdx : {0, 1, 2})
            static_cast<TXUIAppItem*>(script_->AppItems()->Add())->AppIdx = appIdx;
        // The names carry the choice: a 0 directly after "readme" stands for the first
        // application, and "_1" or "_2" for a later one. Applications 0 and 2 thus lead to
        // "readme0_2". There is no "readme_2", so choosing only application 2 falls back to
        // "readme".
        for (const char* name : {"readme0", "readme0_1", "readme_1", "readme0_2", "readme"})
            addText(name, QStringLiteral("text of %1").arg(QLatin1String(name)));
        // Has to follow the last added item. A test that calls addText afterwards must call
        // Prepare again before it looks a text up.
        script_->Prepare();
    }
    void TearDown() override { InstallRunState().Reset(); }

    void addText(const char* name, const QString& text, int32_t lgID = 0) {
        auto* item = host::Construct<TXUITextItem>();
        item->TextName = QLatin1String(name);
        item->Text = text;
        item->SetLgID(lgID);
        script_->Items().Add(item);
    }

    host::Owned<TXInstall> script_;
};

// The selection is written into the shared run state because GetReadmeText takes no argument. The
// fixture holds readme texts only, so the license text must come back empty rather than as one of
// them.
TEST_P(ReadmeTexts, FollowTheChosenApplications) {
    TXComponentSet selected;
    for (int i : GetParam().Selected)
        selected.set(size_t(i));
    InstallRunState().SelectedComponents = selected;
    EXPECT_EQ(script_->GetReadmeText(), QStringLiteral("text of %1").arg(GetParam().Expected));
    EXPECT_EQ(script_->GetLicenseText(), QString());
}

INSTANTIATE_TEST_SUITE_P(Table, ReadmeTexts,
                         testing::Values(ReadmeCase{"first_app", {0}, "readme0"},
                                         ReadmeCase{"first_two", {0, 1}, "readme0_1"},
                                         ReadmeCase{"second_alone", {1}, "readme_1"},
                                         ReadmeCase{"first_and_third", {0, 2}, "readme0_2"},
                                         ReadmeCase{"no_text_for_choice", {2}, "readme"},
                                         ReadmeCase{"none_chosen", {}, "readme"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Uses the fixture without a table row, so GetParam must not be called here. "welcome" has a text
// for any language ahead of the English one, and the earlier item wins although the later one
// matches 1033 exactly. For "licence" the first item is German and is passed over.
TEST_F(ReadmeTexts, FirstMatchingTextInFileOrderWins) {
    addText("welcome", QStringLiteral("any language"), 0);
    addText("welcome", QStringLiteral("english"), 1033);
    addText("licence", QStringLiteral("german"), 1031);
    addText("licence", QStringLiteral("english"), 1033);
    script_->Prepare();
    EXPECT_EQ(script_->FindText(1033, QStringLiteral("welcome")), "any language");
    EXPECT_EQ(script_->FindText(1033, QStringLiteral("licence")), "english");
    // Language 0 asks for the run's language; names compare with case.
    EXPECT_EQ(script_->FindText(0, QStringLiteral("licence")), "english");
    EXPECT_EQ(script_->FindText(1033, QStringLiteral("Welcome")), QString());
}

TEST(ScriptModel, PrepareSortsItemsIntoViewsAndFillsTextFiles) {
    host::Owned<TXInstall> script(host::Construct<TXInstall>());
    auto* text = host::Construct<TXUITextItem>();
    text->TextName = QStringLiteral("notes");
    text->Text = QStringLiteral("hello");
    auto* textFile = host::Construct<TXUITextFileItem>();
    textFile->TextName = QStringLiteral("notes");
    textFile->Section = isFile;
    auto* search = host::Construct<TXUIFolderSearchVersionItem>();
    auto* upgrade = host::Construct<TXUIFolderItem>();
    upgrade->Section = isUpgrade;
    // The text file goes in before the text it names, so its content can only be right if Prepare
    // fills it after it has seen every text item.
    for (TXUICustomItem* item : std::initializer_list<TXUICustomItem*>{
             textFile, text, host::Construct<TXUIComponentItem>(), search, upgrade})
        script->Items().Add(item);
    script->Prepare();
    // Five items go in and each of the five views ends up with one. The folder item is counted as
    // an upgrade item because of its Section, which was set to isUpgrade above.
    EXPECT_EQ(script->TextItems().Count(), 1);
    EXPECT_EQ(script->ComponentItems().Count(), 1);
    EXPECT_EQ(script->SearchItems().Count(), 1);
    EXPECT_EQ(script->UpgradeItems().Count(), 1);
    ASSERT_EQ(script->InstallItems().Count(), 1);
    EXPECT_EQ(textFile->ContentText, "hello");
    // Clearing frees the items and empties the views with them.
    script->Clear();
    EXPECT_EQ(script->InstallItems().Count(), 0);
    EXPECT_TRUE(script->optShowCreateDesktopShortcut);
}

// Copies are checked at two levels: each item through CloneObject, then the whole script through
// Assign. The sample supplies one item per class, which the count confirms before the loop starts.
TEST(ScriptModel, ClonesCarryEveryPublishedValue) {
    host::Owned<TXInstall> script(host::Construct<TXInstall>());
    XInstallTests::MakeSampleScript(script.get(), QStringLiteral("a.bin"), QString());
    ASSERT_EQ(script->Items().Count(), ScriptItemClasses().size());
    for (int i = 0; i < script->Items().Count(); ++i) {
        TXUICustomItem* item = script->Items().Items(i);
        host::Owned<TXUICustomItem> clone(CloneObject(item));
        // This check would also pass if the comparison accepted everything; the comparison with a
        // fresh item further down rules that out.
        EXPECT_TRUE(SameItemProperties(item, clone.get())) << item->ClassName().toStdString();
        // A fresh item of the class differs: the sample sets every value.
        host::Owned<host::Object> fresh(
            host::CompleteConstruction(item->ClassType().NewInstance()));
        EXPECT_FALSE(SameItemProperties(item, fresh.get())) << item->ClassName().toStdString();
    }
    // Two untouched items of different classes must not count as equal either.
    host::Owned<TXUISysProfilesItem> a(host::Construct<TXUISysProfilesItem>());
    host::Owned<TXUIFileItem> b(host::Construct<TXUIFileItem>());
    EXPECT_FALSE(SameItemProperties(a.get(), b.get()));

    host::Owned<TXInstall> copy(host::Construct<TXInstall>());
    copy->Assign(script.get());
    EXPECT_TRUE(SameItemProperties(script.get(), copy.get()));
    EXPECT_TRUE(SameItemProperties(script->Design(), copy->Design()));
    ASSERT_EQ(copy->Items().Count(), script->Items().Count());
    // Prepare is not called on the copy, so this shows that Assign leaves its views filled as
    // well.
    EXPECT_EQ(copy->InstallItems().Count(), script->InstallItems().Count());
}

// An undo item takes over where and for whom the original applies: section, language and
// component. How it runs is set anew: eoAbort becomes eoIgnore, and the cdOld condition becomes
// cdAlways, so neither is inherited by the uninstallation.
TEST(ScriptModel, UndoItemsAndReversedLists) {
    host::Owned<TXUIRegValItem> item(host::Construct<TXUIRegValItem>());
    item->Section = isReg;
    item->SetLgID(1031);
    item->Component = 4;
    item->ErrorOptions = eoAbort;
    item->Condition = ConditionBit(cdOld);
    host::Owned<TXUICustomItem> undo(item->NewUndoItem(TXUIDelRegValItem::StaticClass()));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->ClassName(), "TXUIDelRegValItem");
    EXPECT_EQ(undo->Section, isReg);
    EXPECT_EQ(undo->GetLgID(), 1031);
    EXPECT_EQ(undo->Component, 4);
    EXPECT_EQ(undo->ErrorOptions, eoIgnore);
    EXPECT_TRUE(undo->IsUndo);
    EXPECT_EQ(undo->Condition, ConditionBit(cdAlways));
    EXPECT_EQ(static_cast<TXUIDelRegValItem*>(undo.get())->RootID, HKEY_CURRENT_USER_ID);
    // A class that is not an item class gives null instead of an object of the wrong type.
    EXPECT_EQ(item->NewUndoItem(TXInstall::StaticClass()), nullptr);

    TXUIItemList list;
    for (int i = 0; i < 3; ++i) {
        list.Add(host::Construct<TXUIFolderItem>());
        static_cast<TXUIFolderItem*>(list.Items(i))->FolderName = QString::number(i);
    }
    // Works on the list itself: the folders named 0, 1, 2 must stand as 2, 1, 0 afterwards, with
    // none lost.
    ReverseItemList(&list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(static_cast<TXUIFolderItem*>(list.Items(0))->FolderName, "2");
    EXPECT_EQ(static_cast<TXUIFolderItem*>(list.Items(2))->FolderName, "0");
}

} // namespace
