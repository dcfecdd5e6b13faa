/*
 * Gives each dialog suite a running system object and each test a fixed program title and an
 * opener that records targets instead of starting programs. Suite setup points HOME at a temporary
 * folder before the system object starts, and teardown undoes this in reverse. The two free
 * functions serve test bodies: one replaces the global language's contents, the other polls from
 * the event loop until a modal form can be driven.
 */
#include "tests/appframe/dialogs/dialog_fixture.h"

#include "appframe/app/kw_app.h"
#include "appframe/language/language.h"
#include "appframe/language/language_filer.h"
#include "core/app/core_app.h"
#include "core/filers/data_index.h"
#include "core/files/kw_system.h"
#include "host/application.h"
#include "host/owned.h"
#include "host/shell.h"
#include "tests/support/event_loop.h"

#include <QFile>
#include <QTimer>

namespace dialog_testing {

void DialogTest::SetUpTestSuite() {
    // The system object creates the user's folders: they go to a home of the test's own.
    home_ = new QTemporaryDir();
    savedHome_ = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home_->path()));
    XCore::StartupSystem();
}

void DialogTest::TearDownTestSuite() {
    // The system object stops while its home folder still exists; deleting the QTemporaryDir below
    // removes that folder from disk.
    XCore::ShutdownSystem();
    qputenv("HOME", savedHome_);
    delete std::exchange(home_, nullptr);
}

void DialogTest::SetUp() {
    AppUiTest::SetUp();
    // The program's title, as its start sets it.
    savedTitle_ = host::Application::Instance()->Title();
    host::Application::Instance()->SetTitle(QStringLiteral("Velmora Corvello"));
    host::SetShellOpener([this](const QString& target) {
        Opened << target;
        return true;
    });
}

void DialogTest::TearDown() {
    // The recorder captures this fixture, so it must be gone before the fixture is.
    host::SetShellOpener(nullptr);
    // Released forms go once the event loop turns.
    testing_support::PumpUntil([] { return false; }, 20);
    XLoom::GlobalLg()->Clear();
    host::Application::Instance()->SetTitle(savedTitle_);
    AppUiTest::TearDown();
}

bool LoadEnglishLanguage() {
#ifdef ENGLISH_LANGUAGE_PATH
    QFile file(QStringLiteral(ENGLISH_LANGUAGE_PATH));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    XCore::RegisterFilerClasses();
    XLoom::StartupLanguageFiler();
    // Everything is read into a scratch project first, so a container that cannot be read leaves
    // the current language as it was.
    host::Owned<XLoom::TXLgProject> project(host::Construct<XLoom::TXLgProject>());
    project->AppID = 7000;
    project->AppVer = 500;
    if (!XLoom::ReadLanguage(file.readAll(), project.get(), XLoom::lbmProject))
        return false;
    XLoom::TXLg* lg = XLoom::GlobalLg();
    lg->Clear();
    for (int i = 0; i < project->Binaries()->Count(); ++i) {
        XLoom::TXBI* item = project->Binaries()->Items(i);
        lg->AddBinary(item->Data()->DataClass(), item->Data()->DataStream(),
                      item->GetDisplayName());
    }
    // Last: loading the words tells the language's subscribers.
    return lg->LoadWords(project->Words(), true);
#else
    return false;
#endif
}

void WhenModal(std::function<bool()> isModal, std::function<void()> step) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, isModal, step] {
        if (!isModal())
            return;
        // Stopped before the step runs: a step may turn the event loop itself, and a live timer
        // would then start it a second time.
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

} // namespace dialog_testing
