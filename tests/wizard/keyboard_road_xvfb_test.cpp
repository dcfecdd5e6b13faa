// The program on a real X server with a window manager, driven by the keyboard alone: Tab
// meets the welcome page's and the found-files page's controls in reading order (the share
// buttons among them); advanced mode, the image-file action, the file typed in the open
// dialog; on the file-types page Space in a type list toggles its type and Return starts the
// scan with the types as they were; on the found-files page a check menu opens by Alt+Down
// and by F4, Escape closes only the menu, and Down and Return pick an entry; a restore that
// fails (its folder taken away between the check and the
// restore, as when the stick it lies on is pulled out), the found
// files again at the window's normal size, where the window stood before it filled the
// screen and laid out cleanly, the restore again, started by Return in the list after a
// click on a file's caption, into a folder typed in the folder dialog, and the finish page,
// where Done has the keyboard; Return there back to the welcome page, where Return starts.
// Skips when no X server can be started.
#include "appframe/controls/buttons.h"
#include "appframe/controls/command_frame.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/custom_frame.h"
#include "appframe/lists/grouped_icon_view.h"
#include "core/files/kw_system.h"
#include "recovery/engine/data_gear.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/files/file_types.h"
#include "recovery/view/view_hooks.h"
#include "tests/appframe/ui_harness.h"
#include "tests/appframe/xvfb_harness.h"
#include "tests/support/child_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/test_files.h"
#include "tests/wizard/road_rig.h"
#include "wizard/pages/file_types_frame.h"
#include "wizard/pages/images_frame.h"
#include "wizard/program/program_startup.h"
#include "wizard/window/kvt_frm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMetaObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Runs F on the main thread and waits for it (the main thread serves it also inside a
// modal loop).
template <typename F> auto OnMain(F f) {
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
    } else {
        R result{};
        QMetaObject::invokeMethod(
            qApp, [&] { result = f(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

bool WaitFor(const std::function<bool()>& done, int ms = 60000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (OnMain(done))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// xdotool from the driving thread, then a pause for the program to answer.
bool Tool(const QStringList& args) {
    QProcess tool;
    tool.start(S("xdotool"), args);
    const bool ok = tool.waitForFinished(10000) && tool.exitCode() == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return ok;
}
bool Keys(const QStringList& keys) {
    return Tool(QStringList{S("key"), S("--delay"), S("80")} + keys);
}
bool Type(const QString& text) {
    return Tool({S("type"), S("--delay"), S("20"), text});
}

XQV::TXKVTFrm* MainWindow() {
    return dynamic_cast<XQV::TXKVTFrm*>(XLoom::ApplicationMainForm());
}

// The class of the page showing in the main window, empty while none shows.
QString Page() {
    XQV::TXKVTFrm* window = MainWindow();
    if (!window || QApplication::activeModalWidget())
        return QString();
    for (auto* frame :
         window->MainPanel()->findChildren<XLoom::TXCustomFrame*>(Qt::FindDirectChildrenOnly))
        if (frame->isVisible())
            return frame->ClassName();
    return QString();
}

// The widget with the keyboard, by its name or the name of the control it belongs to.
QString FocusName() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(S("qt_")))
            return w->objectName();
    return S("(none)");
}

// The keyboard's way once round the window from where it stands: the names met.
QString TabRound() {
    const QString first = OnMain(FocusName);
    QStringList met{first};
    for (int i = 0; i < 20; ++i) {
        Keys({S("Tab")});
        const QString now = OnMain(FocusName);
        if (now == first)
            break;
        met << now;
    }
    return met.join(u',');
}

// Tabs on until Name has the keyboard; False when it never comes.
bool TabTo(const QString& name) {
    for (int i = 0; i < 20; ++i) {
        if (OnMain(FocusName) == name)
            return true;
        Keys({S("Tab")});
    }
    return false;
}

// The page frame of that class (the program's classes have no meta-object of their own).
template <typename Frame> Frame* PageFrame() {
    XQV::TXKVTFrm* window = MainWindow();
    if (!window)
        return nullptr;
    for (QWidget* child : window->MainPanel()->findChildren<QWidget*>())
        if (auto* frame = dynamic_cast<Frame*>(child))
            return frame;
    return nullptr;
}

// The file types the scan is asked for: the three kinds and every wanted extension.
QString WantedTypes() {
    XQV::TXKVTFrm* window = MainWindow();
    if (!window || !window->Engine || !window->Engine->DataGear() ||
        !window->Engine->DataGear()->Ini)
        return S("(none)");
    const XQV::TXQVFileTypes* types = window->Engine->DataGear()->Ini->GetFileTypes();
    QStringList all, wanted;
    XQV::TXQVFileTypes::ListAll(all);
    for (const QString& extension : all)
        if (types->Wanted(extension))
            wanted << extension;
    return QStringLiteral("images=%1 video=%2 audio=%3 ")
               .arg(types->Images())
               .arg(types->Video())
               .arg(types->Audio()) +
           wanted.join(u' ');
}

// The checked types the file-types page shows.
QString ShownTypes() {
    auto* page = PageFrame<XQV::TXQVFileTypesFrm>();
    if (!page)
        return S("(none)");
    QStringList checked;
    for (XLoom::TXListView* view :
         {page->ImageTypesView(), page->VideoTypesView(), page->AudioTypesView()})
        for (int i = 0; i < view->Items()->Count(); ++i)
            if (view->Items()->Item(i)->Checked())
                checked << view->Items()->Item(i)->Caption();
    return checked.join(u' ');
}

// The entries of the open popup menu, the marked one in brackets; empty while none is open.
QString OpenMenu() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return QString();
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << (action == menu->activeAction() ? u'[' + action->text() + u']' : action->text());
    return entries.join(u',');
}

// On the screen, the caption of the first file the found-files list shows as thumbnails.
QPoint FirstCaption() {
    auto* found = PageFrame<XQV::TXQVImagesFrm>();
    if (!found || found->RecoveredList()->Items()->Count() == 0)
        return {};
    XLoom::TXGroupedIconView* icons = found->RecoveredList()->IconView();
    XLoom::TXListItems* items = found->RecoveredList()->Items();
    const QRect cell = icons->ItemRect(items->Item(items->Order().front()));
    // The caption stands under the picture, at the cell's foot.
    return icons->viewport()->mapToGlobal(
        QPoint(cell.center().x(), cell.bottom() - icons->fontMetrics().height()));
}

// Where the main window stands on the screen, as the X server tells it: Qt may know a
// window the window manager has taken into its frame only relative to that frame, and a
// skinned window has no frame of the manager's to tell its place by.
QString ScreenPlace() {
    const QString id = OnMain([] { return QString::number(MainWindow()->winId()); });
    QProcess tool;
    tool.start(S("xdotool"), {S("getwindowgeometry"), id});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return QString();
    static const QRegularExpression position(S("Position: (-?\\d+),(-?\\d+)"));
    const QRegularExpressionMatch found =
        position.match(QString::fromUtf8(tool.readAllStandardOutput()));
    return found.hasMatch() ? found.captured(1) + u',' + found.captured(2) : QString();
}

// The main window's place once it has settled: not maximized and the same place over three
// reads in a row. On a busy machine a window just shown, moved or brought back from
// maximized is on its way for a while.
QString PlacedPoint() {
    QString last;
    int same = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        const bool normal = !OnMain([] { return MainWindow()->isMaximized(); });
        const QString place = ScreenPlace();
        same = normal && !place.isEmpty() && place == last ? same + 1 : 0;
        last = place;
        if (same == 2)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return last;
}

// The road, on its own thread; prints key=value lines for the parent.
class Driver {
public:
    Driver(QString card, QString restored)
        : card_(std::move(card)), restored_(std::move(restored)) {}

    // Armed, the next check of a restore folder is followed by the folder's loss: a file
    // takes its place, so that nothing can be written there.
    std::atomic<bool> LoseFolder{false};

    void Run() {
        report(S("finished"), run() ? S("1") : S("0"));
        // The program ends with its window; a road that broke off closes it.
        OnMain([] {
            if (QWidget* window = XLoom::ApplicationMainForm())
                window->close();
            QApplication::quit();
        });
    }

    QStringList Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    void report(const QString& key, const QString& value) {
        std::lock_guard lock(mutex_);
        lines_ << key + u'=' + value;
    }
    bool step(const QString& what, bool ok) {
        if (!ok)
            report(S("failed_at"), what);
        return ok;
    }
    bool waitPage(const char* page) {
        return step(S(page), WaitFor([&] { return Page() == S(page); }));
    }
    bool answerModal(const QString& typed) {
        if (!step(S("modal at ") + OnMain(Page),
                  WaitFor([] { return QApplication::activeModalWidget() != nullptr; })))
            return false;
        report(S("modal"), OnMain([] {
                   QWidget* modal = QApplication::activeModalWidget();
                   return modal->metaObject()->className() + (S(":") + modal->windowTitle());
               }));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!typed.isEmpty() && !(Keys({S("ctrl+a")}) && Type(typed)))
            return false;
        return Keys({S("Return")});
    }

    // The user drags the window to a place of their own, away from wherever the window
    // manager first put it (the middle of the screen or its corner, as the manager sees
    // fit): the window must come back there from maximized.
    bool moveMainWindow() {
        const QString first = PlacedPoint();
        report(S("first_place"), first);
        const QPoint target = first == S("150,90") ? QPoint(170, 110) : QPoint(150, 90);
        const QString id = OnMain([] { return QString::number(MainWindow()->winId()); });
        if (!Tool({S("windowmove"), id, QString::number(target.x()), QString::number(target.y())}))
            return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (ScreenPlace() == first) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    bool run() {
        if (!waitPage("TXQVWelcomeFrm") ||
            !step(S("active"), WaitFor([] { return MainWindow()->isActiveWindow(); })))
            return false;
        report(S("welcome_tabs"), TabRound());
        // Advanced mode in the mode box, Return on Start (the default button).
        if (!step(S("mode"), TabTo(S("ModeComboBox"))))
            return false;
        Keys({S("Down"), S("Return")});
        if (!waitPage("TXQVActionFrm"))
            return false;
        // From Next round to the page's first choice, then down to the image file.
        Keys({S("Tab"), S("Tab"), S("Tab")});
        report(S("action_focus"), OnMain(FocusName));
        Keys({S("Down"), S("Down"), S("Return")});
        if (!answerModal(card_) || !waitPage("TXQVFileTypesFrm"))
            return false;
        if (!step(S("moved"), moveMainWindow()))
            return false;
        report(S("normal_place"), PlacedPoint());
        // A type list takes the keyboard: Space toggles its first type and back; Return
        // then starts the scan, which asks for the types as they were.
        report(S("types_before"), OnMain(WantedTypes));
        report(S("shown_before"), OnMain(ShownTypes));
        if (!step(S("type list"), TabTo(S("ImageTypesView"))))
            return false;
        Keys({S("space")});
        report(S("shown_after_space"), OnMain(ShownTypes));
        Keys({S("space")});
        report(S("shown_after_second_space"), OnMain(ShownTypes));
        Keys({S("Return")});
        if (!waitPage("TXQVImagesFrm") || !step(S("found"), WaitFor([] {
                                                    return MainWindow()->isMaximized() &&
                                                           MainWindow()->NextBtn()->isVisible();
                                                })))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        report(S("types_scanned"), OnMain(WantedTypes));
        report(S("found_tabs"), TabRound());
        if (!checkMenuByKeyboard())
            return false;
        // The found files in details: every column whole or in reach of the scroll bar.
        OnMain([this] {
            auto* found = PageFrame<XQV::TXQVImagesFrm>();
            found->ShowDetailsBtn()->click();
            QApplication::processEvents();
            XQV::TXKVTFrm* window = MainWindow();
            report(S("details_faults"), testing_support::LayoutFaults(window).join(S(" | ")));
            ui_testing::SaveScreen(window->grab().toImage(), S("corvel_keys_found_details"));
            found->ShowThnBtn()->click();
        });

        // The restore folder goes once it has been checked: the restore fails.
        LoseFolder = true;
        if (!step(S("restore"), TabTo(S("NextBtn"))))
            return false;
        Keys({S("Return")});
        if (!answerModal(restored_))
            return false;
        // The failure is told; the found files come back.
        if (!answerModal(QString()) || !waitPage("TXQVImagesFrm"))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // A window left maximized is a fault; one slow to come back is not.
        WaitFor([] { return !MainWindow()->isMaximized(); }, 15000);
        report(S("failed_maximized"),
               OnMain([] { return MainWindow()->isMaximized(); }) ? S("1") : S("0"));
        report(S("failed_place"), PlacedPoint());
        OnMain([this] {
            XQV::TXKVTFrm* window = MainWindow();
            report(S("failed_faults"), testing_support::LayoutFaults(window).join(S(" | ")));
            ui_testing::SaveScreen(window->grab().toImage(),
                                   S("corvel_keys_found_after_failed_restore"));
        });

        // The folder free again; the restore again, started by Return in the list once a
        // file's caption was clicked, into the folder typed.
        QFile::remove(restored_);
        const QPoint caption = OnMain(FirstCaption);
        Tool({S("mousemove"), QString::number(caption.x()), QString::number(caption.y()),
              S("click"), S("1")});
        report(S("focus_in_list"), OnMain(FocusName));
        Keys({S("Return")});
        if (!answerModal(restored_) || !waitPage("TXQVFinishFrm"))
            return false;
        report(S("finish_place"), PlacedPoint());
        report(S("finish_focus"), OnMain(FocusName));
        // Return presses Done, which leads to the welcome page, where Return starts.
        Keys({S("Return")});
        WaitFor([] { return Page() == S("TXQVWelcomeFrm") || QApplication::activeModalWidget(); });
        report(S("finish_return"), OnMain([] {
                   QWidget* modal = QApplication::activeModalWidget();
                   if (!modal)
                       return Page();
                   const QString opened = S("opened ") + modal->windowTitle();
                   modal->close();
                   return opened;
               }));
        if (!waitPage("TXQVWelcomeFrm"))
            return false;
        Keys({S("Return")});
        report(S("return_after_done"),
               WaitFor([] { return !Page().isEmpty() && Page() != S("TXQVWelcomeFrm"); }, 5000)
                   ? OnMain(Page)
                   : S("TXQVWelcomeFrm"));
        Keys({S("Escape")});
        return waitPage("TXQVWelcomeFrm");
    }

    // The check menu of "Check all" opens by Alt+Down and by F4 with its first entry marked;
    // Escape closes the menu alone; Down and Return pick the second entry.
    bool checkMenuByKeyboard() {
        if (!step(S("check all"), TabTo(S("CheckAllBtn"))))
            return false;
        OnMain([this] {
            QMenu* menu = PageFrame<XQV::TXQVImagesFrm>()->CheckAllBtn()->DropDownMenu();
            for (QAction* action : menu->actions())
                QObject::connect(action, &QAction::triggered, qApp,
                                 [this, action] { report(S("menu_picked"), action->text()); });
        });
        Keys({S("alt+Down")});
        report(S("menu_by_alt_down"), OnMain(OpenMenu));
        Keys({S("Escape")});
        report(S("menu_after_escape"), OnMain(OpenMenu));
        report(S("page_after_escape"), OnMain(Page));
        report(S("focus_after_escape"), OnMain(FocusName));
        Keys({S("F4")});
        report(S("menu_by_f4"), OnMain(OpenMenu));
        Keys({S("Down"), S("Return")});
        report(S("menu_after_return"), OnMain(OpenMenu));
        return true;
    }

    QString card_, restored_;
    std::mutex mutex_;
    QStringList lines_;
};

} // namespace

// The program in this process on the X server, the road driven from a thread of its own.
CHILD_ROLE(xvfb_corvel_keys) {
    ui_testing::UseFrameworkCaptions();
    XQV::TUniQ::TXSetup setup;
    setup.Language = std::make_shared<const QByteArray>(
        testing_support::ReadWholeFile(QStringLiteral(ENGLISH_LANGUAGE_PATH)));
    setup.OpenDocument = [](const QString&) { return true; };
    Driver driver(args.value(0), args.value(1));
    const auto driveSpace = XQV::ViewHooks().DriveSpace;
    XQV::ViewHooks().DriveSpace = [&](const QString& folder) {
        const XQV::TXQVDriveSpace space = driveSpace(folder);
        if (driver.LoseFolder.exchange(false)) {
            QDir(folder).removeRecursively();
            testing_support::WriteWholeFile(QDir::cleanPath(folder), "in the way");
        }
        return space;
    };
    std::thread road;
    QTimer::singleShot(0, qApp, [&] { road = std::thread([&] { driver.Run(); }); });
    const int code = XQV::RunProgram(std::move(setup));
    if (road.joinable())
        road.join();
    QTextStream out(stdout);
    for (const QString& line : driver.Lines())
        out << line << "\n";
    out << "exit=" << code << "\n";
    return 0;
}

namespace {

TEST(CorvelKeys, TheImageRoadByKeyboardAlone) {
    ui_testing::XServer server;
    const QString display = server.Start();
    if (display.isEmpty())
        GTEST_SKIP() << "no X server (Xvfb, openbox and xdotool come with scripts/setup)";
    testing_support::PrivateRuntimeFolder runtime;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    LostCard card(16);
    ASSERT_TRUE(card.Make());
    const QString cards = work.filePath(S("cards")), restored = work.filePath(S("restored"));
    ASSERT_TRUE(QDir().mkpath(cards) && QDir().mkpath(restored));
    const QString image = cards + S("/card.bin");
    ASSERT_TRUE(testing_support::WriteWholeFile(image, card.Bytes()));

    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", work.filePath(S("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", work.filePath(S("home/.config")).toUtf8());
    QProcess child;
    child.setWorkingDirectory(cards);
    ui_testing::StartChildOnDisplay(child, display, S("xvfb_corvel_keys"), {image, restored});
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    ASSERT_TRUE(testing_support::PumpUntilFinished(child, 240000));
    const QByteArray output = child.readAllStandardOutput();
    SCOPED_TRACE(output.constData());
    SCOPED_TRACE(child.readAllStandardError().constData());
    const QMap<QString, QString> v = ui_testing::ReadValues(output);
    EXPECT_EQ(v.value(S("finished")), S("1")) << v.value(S("failed_at")).toStdString();

    // Tab meets the controls in reading order: the row below the page from About on, the
    // share buttons among them; on the found-files page the page's controls come first.
    EXPECT_EQ(v.value(S("welcome_tabs")),
              S("NextBtn,CancelBtn,HelpBtn,AboutBtn,actShareFacebookBtn,actShareGooglePlusBtn,"
                "actShareTwitterBtn,actSharePinterestBtn,ModeComboBox"));
    EXPECT_EQ(v.value(S("action_focus")), S("RecoverDiskBtn"));
    // Space toggles the first image type and back; Return starts the scan with the types
    // unchanged.
    EXPECT_FALSE(v.value(S("shown_before")).isEmpty());
    EXPECT_NE(v.value(S("shown_after_space")), v.value(S("shown_before")));
    EXPECT_EQ(v.value(S("shown_after_second_space")), v.value(S("shown_before")));
    EXPECT_EQ(v.value(S("types_scanned")), v.value(S("types_before")));
    EXPECT_TRUE(v.value(S("types_scanned")).contains(S(".jpg")));
    // The check menu by keyboard: open with its first entry marked, closed alone by Escape,
    // and the second entry picked by Down and Return.
    const QString menu = S("[Check Image Files],Check Video Files,Check Audio Files");
    EXPECT_EQ(v.value(S("menu_by_alt_down")), menu);
    EXPECT_EQ(v.value(S("menu_after_escape")), QString());
    EXPECT_EQ(v.value(S("page_after_escape")), S("TXQVImagesFrm"));
    EXPECT_EQ(v.value(S("focus_after_escape")), S("CheckAllBtn"));
    EXPECT_EQ(v.value(S("menu_by_f4")), menu);
    EXPECT_EQ(v.value(S("menu_after_return")), QString());
    EXPECT_EQ(v.value(S("menu_picked")), S("Check Video Files"));
    EXPECT_EQ(v.value(S("details_faults")), QString());
    EXPECT_EQ(v.value(S("found_tabs")),
              S("NextBtn,CancelBtn,HelpBtn,SortComboBox,CheckAllBtn,UncheckAllBtn,ShowThnBtn,"
                "RecoveredList,AboutBtn,actShareFacebookBtn,actShareGooglePlusBtn,"
                "actShareTwitterBtn,actSharePinterestBtn"));

    // After the failed restore: the normal size where the window stood, laid out cleanly.
    EXPECT_EQ(v.value(S("failed_maximized")), S("0"));
    EXPECT_EQ(v.value(S("failed_place")), v.value(S("normal_place")));
    EXPECT_NE(v.value(S("failed_place")), S("0,0"));
    EXPECT_EQ(v.value(S("failed_faults")), QString());
    EXPECT_EQ(v.value(S("finish_place")), v.value(S("normal_place")));
    // The restore started by Return in the list; on the finish page Done has the keyboard,
    // and Return presses it: the welcome page, no About.
    EXPECT_EQ(v.value(S("focus_in_list")), S("RecoveredList"));
    EXPECT_EQ(v.value(S("finish_focus")), S("CancelBtn"));
    EXPECT_EQ(v.value(S("finish_return")), S("TXQVWelcomeFrm"));
    EXPECT_EQ(v.value(S("return_after_done")), S("TXQVActionFrm"));

    QList<QByteArray> back;
    for (const QString& name : QDir(restored).entryList(QDir::Files))
        back << testing_support::ReadWholeFile(restored + u'/' + name);
    for (const QByteArray& photo : card.photos)
        EXPECT_TRUE(back.contains(photo)) << "a photo did not come back whole";
}

} // namespace
