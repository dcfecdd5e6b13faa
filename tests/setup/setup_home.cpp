/*
 * Gives installer tests a private home and the means to build, install and run things in it. SetUp
 * points the environment at a temporary folder before it resets the registry store and calls
 * PrepareInstaller, so what follows works below that folder; TearDown puts the process-wide state
 * back for the next test. The other functions make input (language containers, packaged
 * installers, versioned files, script items) or drive a program: InstallCorvello runs the engine
 * in this process, and RunOffscreen starts a child that inherits the environment SetUp made.
 */
#include "tests/setup/setup_home.h"

#include "setup/actions/registry_actions.h"
#include "setup/base/payload_trailer.h"
#include "setup/base/string_functions.h"
#include "setup/base/xparameters.h"
#include "setup/classes/language_headers.h"
#include "setup/classes/language_texts.h"
#include "setup/classes/language_wizard.h"
#include "setup/engine/install_engine.h"
#include "setup/script/script_filers.h"
#include "tests/support/test_files.h"

#include "host/registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <cstring>
#include <elf.h>

namespace XInstallTests {

using namespace XInstall;

bool PrepareInstaller() {
    ResetPathValues();
    RegisterScriptClasses();
    InstallRunState().Reset();
    InstallRunState().IsAdmin = false;
    TXLgWizard& wizard = InstallerLgWizard();
    // The wizard is shared by the whole process, so languages from an earlier test are dropped
    // first; the English one then becomes index 0, which SelectLanguage(0) relies on.
    wizard.Clear();
    wizard.Locales.clear();
    wizard.DefaultLgID = 9;
    wizard.AppID = kSetupLanguageAppID;
    wizard.AppVer = kSetupLanguageAppVer;
    return wizard.AddLanguage(testing_support::ReadWholeFile(SETUP_ENGLISH_LANGUAGE)) &&
           wizard.SelectLanguage(0);
}

// A failed assertion here makes GoogleTest skip the test body but still call TearDown, which
// therefore has to cope with an empty saved_ and a null runtime_.
void TemporaryHome::SetUp() {
    ASSERT_TRUE(home.isValid());
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; TearDown needs that difference to unset the first and restore the second.
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        saved_.insert(var, qgetenv(var));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path(QStringLiteral(".config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral(".local/share"))));
    runtime_ = std::make_unique<testing_support::PrivateRuntimeFolder>();
    host::Registry::SetHiveFolder(host::RegistryHive::CurrentUser, QString());
    host::Registry::ResetHives();
    ASSERT_TRUE(PrepareInstaller());

    // The hook captures this, so it must be taken off before the fixture is destroyed. The message
    // is stored before answer is called, so answer can already count it in shown.
    SetInstallMessageHook(
        [this](const QString& text, const QString& caption, int icon, TXMessageButtons buttons) {
            shown << ShownMessage{text, caption, icon, buttons};
            return answer ? answer(shown.back()) : 1;
        });
}

void TemporaryHome::TearDown() {
    SetInstallMessageHook({});
    host::Registry::ResetHives();
    for (auto it = saved_.begin(); it != saved_.end(); ++it) {
        if (it.value().isNull())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
    runtime_.reset();
    ResetPathValues();
    InstallRunState().Reset();
}

QString TemporaryHome::HiveFile() const {
    return host::Registry::HiveFileName(host::RegistryHive::CurrentUser);
}

QStringList TemporaryHome::Everything() const {
    QStringList all;
    // Hidden brings in .config and .local; System brings in FIFOs and broken links. Links to
    // folders are listed but not entered, since FollowSymlinks is not given.
    QDirIterator it(home.path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << it.next().mid(home.path().size());
    // The iterator promises no order, so two listings can be compared only after sorting.
    all.sort();
    return all;
}

void TemporaryHome::StoreSomeoneElsesValue() {
    ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, QStringLiteral("Software\\Other"),
                              QStringLiteral("v"), TXRegValueKind::String, QStringLiteral("x"),
                              false));
    host::Registry::ResetHives();
}

std::string TemporaryHome::HomeAndStore() const {
    return (Everything().join(u'\n') + QStringLiteral("\n--- registry store ---\n") +
            QString::fromUtf8(testing_support::ReadWholeFile(HiveFile())))
        .toStdString();
}

HomeUnderVar::HomeUnderVar() : var_(QStringLiteral("/var/tmp/corvello-home-XXXXXX")) {
    // mkpath makes home2 and u on the way to Programs; it is not tried when the temporary folder
    // could not be made.
    valid_ = var_.isValid() && QDir().mkpath(Home() + QStringLiteral("/Programs"));
}

QByteArray GermanInstallerLanguage(quint32 appID) {
    host::Owned<TXLgProject> project(host::Construct<TXLgProject>());
    project->SetName(QStringLiteral("Deutsch"));
    project->SetLgID(1031);
    project->AppID = appID;
    project->AppVer = kSetupLanguageAppVer;
    const QByteArray words =
        "LangID=1031\r\nycuczlxbovcc=" + EncodeLgValue(QStringLiteral("Installation")) + "\r\n";
    project->Words()->WriteBuffer(words.constData(), words.size());
    QByteArray container;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(WriteLgProject(project.get(), container));
    return container;
}

QByteArray PackagedInstaller(const QByteArray& program, const QByteArray& payload) {
    // The padding makes the payload start exactly at the offset the trailer records: a program of
    // 5,000 bytes gets 3,192 zeros and its payload starts at 8,192.
    const int64_t offset = PayloadOffsetAfter(program.size());
    return program + QByteArray(offset - program.size(), '\0') + payload +
           PayloadTrailer(offset, payload.size());
}

bool WriteVersionedFile(const QString& path, const std::array<uint32_t, 4>& version) {
    // An ELF header, one note section holding the "Corvello" note, and its section header.
    constexpr char kName[] = "Corvello";
    QByteArray note;
    // The note's header: name length with its terminating zero (9), data length (16) and type. The
    // lengths leave out padding, so the 3 zeros that bring the name to 12 bytes are not counted.
    const uint32_t header[3] = {sizeof kName, sizeof version, 1};
    note.append(reinterpret_cast<const char*>(header), sizeof header);
    note.append(kName, sizeof kName);
    note.append(QByteArray(12 - int(sizeof kName), '\0'));
    note.append(reinterpret_cast<const char*>(version.data()), sizeof version);

    Elf64_Ehdr eh{};
    std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
    eh.e_ident[EI_CLASS] = ELFCLASS64;
    eh.e_ident[EI_DATA] = ELFDATA2LSB;
    eh.e_ident[EI_VERSION] = EV_CURRENT;
    eh.e_type = ET_EXEC;
    eh.e_machine = EM_X86_64;
    eh.e_version = EV_CURRENT;
    eh.e_ehsize = sizeof eh;
    eh.e_shentsize = sizeof(Elf64_Shdr);
    eh.e_shnum = 1;
    // The section header follows the note: 64 bytes of ELF header and 40 of note (12 + 12 + 16)
    // put it at 104. The order in which the parts are appended below must match these offsets.
    eh.e_shoff = sizeof eh + uint64_t(note.size());
    Elf64_Shdr sh{};
    sh.sh_type = SHT_NOTE;
    sh.sh_offset = sizeof eh;
    sh.sh_size = uint64_t(note.size());
    sh.sh_addralign = 4;

    QByteArray file(reinterpret_cast<const char*>(&eh), sizeof eh);
    file += note;
    file.append(reinterpret_cast<const char*>(&sh), sizeof sh);
    return testing_support::WriteWholeFile(path, file);
}

XInstall::TXUIFileItem* AddLoggedFile(XInstall::TXInstall& script, const QString& name,
                                      const QByteArray& bytes) {
    auto* item = AddLoggedItem<XInstall::TXUIFileItem>(script);
    item->FileName = name;
    item->Data()->DataStream()->WriteBuffer(bytes.constData(), bytes.size());
    return item;
}

XInstall::TXUIAppItem* AddLoggedApp(XInstall::TXInstall& script, const QString& title,
                                    const QString& uiExe) {
    // The cast is unchecked: it relies on the script's AppItems list making TXUIAppItem objects.
    auto* app = static_cast<XInstall::TXUIAppItem*>(script.AppItems()->Add());
    app->optSaveLog = true;
    app->Title = title;
    app->LogTitle = title;
    app->Folder = QStringLiteral("<install>");
    app->UIExe = uiExe;
    app->UILog = QStringLiteral("<install>corvel.xui");
    return app;
}

bool InstallCorvello(const std::function<void(TXInstallEngine&)>& before) {
    const QString installer = QStringLiteral(KWSETUP_CORVELLO_PATH);
    // The parameters belong to the whole process; they are replaced by the installer's path alone,
    // so the test program's own arguments do not reach the engine, and put back after the run.
    const QStringList parameters = GetParameters().Items;
    host::Owned<TXInstallEngine> engine(host::Construct<TXInstallEngine>(nullptr));
    engine->OwnFile = installer;
    GetParameters().Items = {installer};
    InstallRunState().PayloadOffset = PackagedPayloadOffset(installer);
    // The last callback stands in for the wizard's page: it lets the test change the engine, then
    // returns Install's result. It refers to the local parameter before, so the dialogs are
    // cleared before this function returns.
    SetInstallDialogs({{}, {}, [&](TXInstallEngine& e) {
                           if (before)
                               before(e);
                           return e.Install();
                       }});
    const bool installed = engine->Run();
    SetInstallDialogs({});
    GetParameters().Items = parameters;
    host::Registry::ResetHives();
    return installed;
}

ProgramRun RunOffscreen(const QString& program, const QStringList& args, int seconds) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    ProgramRun run;
    // waitForFinished also returns false when the program could not be started, so that case too
    // ends here with Code still -1.
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        // Waits for the killed child to be gone, so that process is not destroyed while it still
        // runs.
        process.waitForFinished();
        run.Errors = QStringLiteral("did not end within %1 s").arg(seconds);
        return run;
    }
    // exitCode means something only after a normal exit: a program returning 2 gives 2, one ended
    // by a signal gives -1.
    run.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace XInstallTests
