// Script items on the action layer, uninstall logs and their merge, the uninstall entry,
// and an installation removed again by kwuninstall with nothing left behind.
#include "setup/engine/uninstall_engine.h"
#include "setup/engine/uninstall_log.h"

#include "host/registry.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/system_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/xerrors.h"
#include "setup/base/xfiler.h"
#include "setup/base/xshell_utils.h"
#include "setup/script/file_items.h"
#include "setup/script/script_filers.h"
#include "setup/script/system_items.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XInstall;
using namespace testing_support;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// Makes an item that yields undo steps when it is executed. The caller puts it into a list, which
// then keeps it.
template <typename T> T* Item() {
    auto* item = host::Construct<T>();
    item->SaveUndo = true;
    return item;
}

// A temporary home, and the script items run as the installer runs them.
class TemporaryHome : public XInstallTests::TemporaryHome {
protected:
    // Runs the items as the installer does: prepare, run, keep the undo items in Log.
    static bool RunItems(TXUIItemList& items, TXUndo& log) {
        // A failed item does not end the loop: the others still run, and the result is false if
        // one of them was not done. The undo steps of an item that failed are dropped and do not
        // reach the log.
        bool all = true;
        for (int i = 0; i < items.Count(); ++i) {
            TXUICustomItem* item = items.Items(i);
            item->Prepare();
            // The error state is shared by the whole process. Without clearing it, the failure of
            // one item would be counted against the next.
            XError().Clear();
            TXUIItemList undo;
            bool done = false;
            // An item that is itself an undo step is not executed now. A copy goes into the log,
            // to be carried out when the program is removed. The step that deletes the log file
            // arrives this way.
            if (item->IsUndo) {
                undo.Add(CloneObject(item));
                done = true;
            } else {
                done = item->Execute(undo) && XError().Code == 0;
            }
            all = all && done;
            // Takes the first step each time, so the order is kept. It is extracted before it is
            // added, so that only one list holds it at a time.
            while (done && undo.Count() > 0) {
                TXUICustomItem* step = undo.Items(0);
                undo.Extract(step);
                log.Items().Add(step);
            }
        }
        return all;
    }
};

// ---------------------------------------------------------------------------------------

TEST_F(TemporaryHome, RegistryAndProfileItemsAndTheirUndoItemsRestoreTheStore) {
    // Puts a value into the key above the program's own before the snapshot. The undo may remove
    // Corvel but has to stop at Velmora.
    ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, S("Software\\Velmora"), S("Keep"),
                              TXRegValueKind::String, S("yes"), false));
    host::Registry::ResetHives();
    const QByteArray before = ReadWholeFile(HiveFile());
    const QString ini = home.filePath(S("app.ini"));
    ASSERT_TRUE(WriteWholeFile(ini, "[Main]\r\nSize=1\r\n"));

    TXUIItemList items;
    auto* key = Item<TXUIRegKeyItem>();
    key->RootID = kHKeyLocalMachine; // a user without the rights gets his own hive
    key->KeyName = S("Software\\Velmora\\Corvel");
    items.Add(key);
    // One value of each of four types, all set from the same text "5.25". The test reads back only
    // the string and is otherwise interested in the undo steps.
    const std::pair<const char*, TXUIRegValues> values[] = {
        {"Flag", optrBoolean}, {"Path", optrString}, {"Scale", optrFloat}, {"Runs", optrInteger}};
    for (const auto& [name, type] : values) {
        auto* v = Item<TXUIRegValItem>();
        v->RootID = kHKeyLocalMachine;
        v->KeyName = key->KeyName;
        v->ValueName = S(name);
        v->ValueType = type;
        v->Value = S("5.25");
        items.Add(v);
    }
    auto* profile = Item<TXUISysProfilesItem>();
    profile->ProfileType = optPrivateProfileString;
    profile->FileName = ini;
    profile->SectionName = S("Main");
    profile->KeyName = S("Name");
    profile->Value = S("Corvel");
    items.Add(profile);
    // Neither a file nor a profile type is set, so this one ends up in the system profile, while
    // the item before it writes into app.ini.
    auto* system = Item<TXUISysProfilesItem>();
    system->SectionName = S("Corvel");
    system->KeyName = S("Installed");
    system->Value = S("1");
    items.Add(system);

    host::Owned<TXUndo> log(host::Construct<TXUndo>());
    ASSERT_TRUE(RunItems(items, *log));
    // The item itself was changed from the machine's root to the user's while it ran.
    EXPECT_EQ(key->RootID, kHKeyCurrentUser);
    ASSERT_EQ(log->Items().Count(), 5); // the key and its four values; profiles keep no undo
    // The undo steps must carry the root that was really written to. With the machine's root they
    // would look for the keys in the wrong place, and the values would stay.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<TXUICustomRegItem*>(log->Items().Items(i))->RootID, kHKeyCurrentUser);
    // The new line is added at the end of its section and takes over the file's CRLF line ends.
    // The system profile, written from nothing, has plain LF.
    EXPECT_EQ(ReadWholeFile(ini), QByteArray("[Main]\r\nSize=1\r\nName=Corvel\r\n"));
    EXPECT_EQ(ReadWholeFile(SystemProfilePath()), QByteArray("[Corvel]\nInstalled=1\n"));
    EXPECT_EQ(ReadRegString(kHKeyCurrentUser, key->KeyName, S("Path")), S("5.25"));

    host::Owned<TXCustomUninstallEngine> engine(host::Construct<TXCustomUninstallEngine>(nullptr));
    // The engine gets copies, so the steps in log stay as they are. Uninstall is called directly
    // here, with no log file and no command line.
    engine->Log()->Items().AddCopies(&log->Items());
    engine->Uninstall(false);
    EXPECT_EQ(engine->Log()->Items().Count(), 0);
    host::Registry::ResetHives();
    // Compares the stored file byte for byte, which also covers keys left empty and not only the
    // values.
    EXPECT_EQ(ReadWholeFile(HiveFile()), before);
}

TEST_F(TemporaryHome, AnOldLogsExtraStepsStayBeforeTheNewOnes) {
    const QString folder = home.filePath(S("Programs/App/"));
    const QString path = folder + S("app.xui");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A name that begins with a slash is used as it stands, and others are placed below the
    // folder: "a/" becomes Programs/App/a/ in the home, while "/etc/" stays /etc/.
    auto makeLog = [&](std::initializer_list<const char*> folders) {
        host::Owned<TXUndo> log(host::Construct<TXUndo>());
        auto* app = static_cast<TXUIAppItem*>(log->AppItems()->Add());
        app->UILog = path;
        app->Folder = folder;
        for (const char* name : folders) {
            auto* undo = host::Construct<TXUIDelFolderItem>();
            undo->FolderName = name[0] == '/' ? S(name) : folder + S(name);
            undo->IsUndo = true;
            log->Items().Add(undo);
        }
        return log;
    };
    // The entry of the installation names the log and records its folder.
    TXUninstallEntry entry;
    entry.Log = path;
    entry.Folder = folder;
    // The old log's step outside the folders of the new one is not taken over.
    ASSERT_TRUE(SaveUninstallLog(*makeLog({"a/", "old1/", "b/", "old2/", "/etc/"}), {entry}));
    // Shares a/ and b/ with the old log and adds c/. The shared steps must appear once, at their
    // place in the new log.
    auto fresh = makeLog({"a/", "b/", "c/"});
    ASSERT_TRUE(SaveUninstallLog(*fresh, {entry}));
    host::Owned<TXUndo> read(host::Construct<TXUndo>());
    ASSERT_TRUE(LoadUninstallLog(path, *read));
    QStringList order;
    // Cuts the common folder off, so that the names can be compared in the short form they were
    // given in.
    for (int i = 0; i < read->Items().Count(); ++i)
        order << static_cast<TXUIDelFolderItem*>(read->Items().Items(i))
                     ->FolderName.mid(folder.size());
    // The old log held a/, old1/, b/, old2/ and /etc/. Without the shared steps and the one
    // outside, old1/ and old2/ remain in their old order and go before a/, b/ and c/.
    EXPECT_EQ(order, (QStringList{"old1/", "old2/", "a/", "b/", "c/"}));

    // A damaged old log is ignored; the new one is saved as it stands.
    ASSERT_TRUE(WriteWholeFile(path, "not a log"));
    // The step /x/ lies outside the folder and is saved all the same: the filter concerns steps
    // taken over from an old log, not those of the new one.
    ASSERT_TRUE(SaveUninstallLog(*makeLog({"/x/"}), {entry}));
    ASSERT_TRUE(LoadUninstallLog(path, *read));
    // The object still held the five steps of the previous loading, so a count of one also shows
    // that loading replaces what was there.
    EXPECT_EQ(read->Items().Count(), 1);
}

TEST_F(TemporaryHome, UninstallEntryItemsAreAppendedForLoggedApplicationsOnly) {
    host::Owned<TXInstall> script(host::Construct<TXInstall>());
    auto* app = static_cast<TXUIAppItem*>(script->AppItems()->Add());
    app->optSaveLog = true;
    app->LogTitle = S("Corvel");
    app->Title = S("Corvel Photo Recovery");
    app->UIExe = S("<ui>kwuninstall");
    app->UILog = S("/opt/corvel/corvel.xui");
    app->Folder = S("/opt/corvel/");
    app->LogIdx = 0;
    host::Owned<TXUndo> log(host::Construct<TXUndo>());
    static_cast<TXUIAppItem*>(log->AppItems()->Add())->Assign(app);

    // A settings key of the script's own, added before the registration, which picks it up and
    // records it in the entry.
    auto* settings = Item<TXUIRegKeyItem>();
    settings->KeyName = S("Software\\Velmora\\Corvel");
    script->Items().Add(settings);
    QString entryKey;
    ASSERT_TRUE(AddUninstallRegistration(*script, *app, *log, kHKeyCurrentUser, {}, &entryKey));
    EXPECT_EQ(entryKey, QLatin1String(kUninstallKey) + S("\\Corvel"));
    // The settings key plus the 14 items that were appended.
    ASSERT_EQ(script->Items().Count(), 15);
    // With the settings key gone, the positions below count from the first appended item: the
    // entry's key at 0, the command at 10, the two recorded values at 11 and 12, and the deletion
    // of the log at 13.
    script->Items().Delete(0);
    auto* key = dynamic_cast<TXUIRegKeyItem*>(script->Items().Items(0));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->KeyName, QLatin1String(kUninstallKey) + S("\\Corvel"));
    EXPECT_EQ(key->ErrorOptions, eoShow);
    auto* command = dynamic_cast<TXUIRegValItem*>(script->Items().Items(10));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->ValueName, S("UninstallString"));
    // The macro in the uninstaller's path is still unexpanded in the item, and each path has its
    // own pair of quotes.
    EXPECT_EQ(command->Value, S("\"<ui>kwuninstall\" /file:\"/opt/corvel/corvel.xui\""));
    // The entry records the settings keys its uninstallation may remove.
    auto* recorded = dynamic_cast<TXUIRegValItem*>(script->Items().Items(11));
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->ValueName, QLatin1String(kSettingsKeysValue));
    EXPECT_EQ(recorded->Value, S("Software\\Velmora\\Corvel"));
    // And the folder where its log is believed.
    auto* location = dynamic_cast<TXUIRegValItem*>(script->Items().Items(12));
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->ValueName, QLatin1String(kInstallLocationValue));
    EXPECT_EQ(location->Value, S("/opt/corvel/"));
    auto* deleteLog = dynamic_cast<TXUIDelFileItem*>(script->Items().Items(13));
    ASSERT_NE(deleteLog, nullptr);
    // Marked as an undo step, so running the script does not delete the log; the step just passes
    // into it.
    EXPECT_TRUE(deleteLog->IsUndo);
    EXPECT_EQ(deleteLog->FileName, app->UILog);

    // Three reasons to refuse are tried one at a time, with the previous one reset in between, so
    // that each refusal has a single cause.
    app->optSaveLog = false;
    EXPECT_FALSE(AddUninstallRegistration(*script, *app, *log, kHKeyCurrentUser, {}));
    app->optSaveLog = true;
    InstallRunState().RunFlags = ConditionBit(cdCardMode);
    EXPECT_FALSE(AddUninstallRegistration(*script, *app, *log, kHKeyCurrentUser, {}));
    InstallRunState().RunFlags = 0;
    app->LogTitle = S("");
    EXPECT_FALSE(AddUninstallRegistration(*script, *app, *log, kHKeyCurrentUser, {}));
    // The refused calls have appended nothing, not even a part of the entry.
    EXPECT_EQ(script->Items().Count(), 14);
}

TEST_F(TemporaryHome, LoadFailuresAndCancelledDialogsEndTheRunQuietly) {
    int asked = 0;
    // Returning false is the user's cancelling. It ends the run without a message, since the user
    // knows what he did.
    SetOpenLogDialog([&](const QString& filter, const QString&, QString&) {
        ++asked;
        EXPECT_TRUE(filter.endsWith(S(" (*.xui)")));
        return false;
    });
    host::Owned<TXCustomUninstallEngine> engine(host::Construct<TXCustomUninstallEngine>(nullptr));
    EXPECT_FALSE(engine->Run());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(engine->Uninstalled());

    const QString bad = home.filePath(S("bad.xui"));
    ASSERT_TRUE(WriteWholeFile(bad, "garbage"));
    // The file is named from within the run, through OnInit. This time the failure is not the
    // user's choice, so it brings exactly one message.
    engine->OnInit = [&](host::Object*) { InstallRunState().PayloadFile = bad; };
    EXPECT_FALSE(engine->Run());
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(engine->Uninstalled());
    // The dialog function refers to the local counter and must not outlive this test.
    SetOpenLogDialog({});
}

// ---------------------------------------------------------------------------------------

TEST_F(TemporaryHome, AnInstallationIsRemovedByKwuninstallWithNothingLeft) {
    // A fresh home: no menu or programs folder yet.
    StoreSomeoneElsesValue();
    // Taken before the folders are chosen and the script is run. The last check compares with this
    // text, so what the installation creates has to disappear again, including folders made on the
    // way.
    const std::string before = HomeAndStore();
    const QString install = home.filePath(S("Programs/Corvel/"));
    InstallRunState().InstallFolder = install;
    InstallRunState().UIFolder = home.filePath(S("Programs/Uninstall Information/Corvel/"));
    // Stays in scope to the end of the test, while the macros in the script's paths are expanded.
    TXInstallMacros macros;

    host::Owned<TXInstall> script(host::Construct<TXInstall>());
    auto* app = static_cast<TXUIAppItem*>(script->AppItems()->Add());
    app->optSaveLog = true;
    app->LogTitle = S("Corvel");
    app->Title = S("Corvel");
    app->Folder = S("<install>");
    app->UIExe = S("<ui>kwuninstall");
    app->UILog = S("<install>corvel.xui");
    auto add = [&](TXUICustomItem* item) { script->Items().Add(item); };
    // Adds a folder step at the current place in the script. The calls stand before the files that
    // go into the folder.
    auto folder = [&](const char* name) {
        auto* f = Item<TXUIFolderItem>();
        f->FolderName = S(name);
        add(f);
    };
    folder("<install>");
    folder("<ui>");
    auto* uninstaller = Item<TXUIFileItem>();
    uninstaller->FileName = S("<ui>kwuninstall");
    // A running program may be deleted here, so the uninstaller goes with the rest.
    uninstaller->Data()->DataStream()->Write("#!/bin/sh\n", 10);
    add(uninstaller);
    folder("<install>docs/");
    auto* program = Item<TXUIFileItem>();
    program->FileName = S("<install>corvel");
    // The literal is in two parts because the E of ELF would otherwise be read as part of the
    // hexadecimal escape. The length 4 is that one byte and three letters.
    program->Data()->DataStream()->Write("\x7f"
                                         "ELF",
                                         4);
    add(program);
    auto* readme = Item<TXUITextFileItem>();
    readme->FileName = S("<install>docs/readme.txt");
    readme->ContentText = S("Read me");
    add(readme);
    auto* group = Item<TXUIGroupItem>();
    group->GroupName = S("Velmora");
    add(group);
    auto* icon = Item<TXUIIconItem>();
    icon->LinkName = S("Velmora/Corvel.lnk");
    icon->FileName = S("<install>corvel");
    add(icon);
    auto* regKey = Item<TXUIRegKeyItem>();
    regKey->KeyName = S("Software\\Velmora\\Corvel");
    add(regKey);
    auto* regValue = Item<TXUIRegValItem>();
    regValue->KeyName = regKey->KeyName;
    regValue->ValueName = S("Folder");
    regValue->ValueType = optrString;
    regValue->Value = S("<install>");
    add(regValue);

    // The script travels in a payload and is installed from what was read back.
    QTemporaryDir payloadDir;
    const QString payload = payloadDir.filePath(S("payload.bin"));
    ASSERT_TRUE(SaveFilerToFile(payload, TXInstallFiler::StaticClass(), script.get()));
    host::Owned<TXInstall> loaded(host::Construct<TXInstall>());
    ASSERT_TRUE(LoadFilerFromFile(payload, TXInstallFiler::StaticClass(), loaded.get()));
    ASSERT_EQ(loaded->Items().Count(), script->Items().Count());
    TXUIAppItem* loadedApp = loaded->AppItems()->Items(0);

    host::Owned<TXUndo> log(host::Construct<TXUndo>());
    auto* logApp = static_cast<TXUIAppItem*>(log->AppItems()->Add());
    // The log must hold real paths. It is read by another process, which does not share the
    // folders set in this one's run state, so the macros are expanded here, while the script's
    // application item keeps them.
    logApp->Assign(loadedApp);
    logApp->ExpandMacros();
    // Read before the registration, so that saving the log is judged by the entries from before
    // this installation and not by the one it adds itself.
    const QList<TXUninstallEntry> entriesBefore = ReadUninstallEntries({kHKeyCurrentUser});
    // Has to come before the items are run, because it appends the uninstall entry to the same
    // script. Run later, the entry would never be written.
    ASSERT_TRUE(AddUninstallRegistration(*loaded, *loadedApp, *log, kHKeyCurrentUser,
                                         GetUninstallKeyNames(kHKeyCurrentUser)));
    ASSERT_TRUE(RunItems(loaded->Items(), *log));
    EXPECT_EQ(ReadWholeFile(install + S("corvel")), QByteArray("\x7f"
                                                               "ELF"));
    // Saved after the items have run, when the log has its steps and the folder it goes into
    // exists.
    ASSERT_TRUE(SaveUninstallLog(*log, entriesBefore));
    host::Registry::ResetHives();

    // Installed: files, the menu entry, the keys and the log.
    const QString logPath = install + S("corvel.xui");
    EXPECT_TRUE(QFileInfo::exists(logPath));
    EXPECT_TRUE(QFileInfo::exists(install + S("docs/readme.txt")));
    // The menu entry was given as Velmora/Corvel.lnk and is stored with the ending .desktop.
    EXPECT_TRUE(QFileInfo::exists(SpecialFolderPath(2) + S("Velmora/Corvel.desktop")));
    EXPECT_EQ(ReadRegString(kHKeyCurrentUser, S("Software\\Velmora\\Corvel"), S("Folder")),
              install);
    EXPECT_EQ(GetUninstallKeyNames(kHKeyCurrentUser), QStringList{S("Corvel")});

    QProcess uninstall;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("QT_QPA_PLATFORM"), S("offscreen"));
    uninstall.setProcessEnvironment(env);
    // The built kwuninstall is started, as the installed one is only a one-line script. It has
    // nothing from this process but the path of the log.
    uninstall.start(S(KWUNINSTALL_PATH), {S("/file:\"") + logPath + u'"'});
    ASSERT_TRUE(uninstall.waitForFinished(60000));
    // Zero stands for a complete removal, with no step left undone.
    EXPECT_EQ(uninstall.exitCode(), 0) << uninstall.readAllStandardError().constData();
    host::Registry::ResetHives();

    // The home and the store are as before: no file, no folder made on the way (programs,
    // menu, data), no menu entry, no key (nor the keys above the uninstall entry), no log.
    EXPECT_EQ(HomeAndStore(), before);
}

} // namespace
