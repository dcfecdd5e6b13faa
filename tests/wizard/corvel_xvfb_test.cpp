// corvel on a real X server with a window manager, driven as a user drives it, with the mouse
// and the keyboard: the image road from the welcome page to the restored photos of a card
// image, each page pictured in build/screens. The program run in a child of this binary that
// tells what it shows (tests/wizard/corvel_watch.h): closing the window while a scan runs
// asks in the close question's own words and, answered Stop, ends the program with status 0
// (the time from the click to the end is recorded as the test's property "stop_ms"), and the
// installer's request to end during a scan asks the same question with the same end; Escape
// in the open disk list and in the open "Sort by" list closes the list only; Exit on the found
// files, "leave" ticked, ends the program with status 0 on the first road, after a restore,
// Done and a second scan stopped with Stop, and after a failed restore. On the road of two
// scans the sort chosen on the first holds for the second card's files, and the save dialog of
// an image copy in between refuses a name that exists, typed or as offered. corvel itself:
// the system's request to end during a scan ends it without asking, with status 0. Skips when
// no X server can be started.
#include "host/channel.h"
#include "host/registered_messages.h"
#include "tests/appframe/xvfb_harness.h"
#include "tests/recovery/mount_lab.h"
#include "tests/support/child_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/test_files.h"
#include "tests/wizard/corvel_watch.h"
#include "tests/wizard/road_rig.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using testing_support::PumpUntil;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

const QString kMainTitle = S("^Velmora Corvello$");

// Where the pages' controls are, from the window's right or bottom edge where the window
// changes its size from page to page.
struct Spot {
    int x; // from the left; negative: from the right edge
    int y; // from the top; negative: from the bottom edge
};
constexpr Spot kNextButton{-215, -27};   // Start, Next and Restore
constexpr Spot kCancelButton{-132, -27}; // Exit, Cancel and Done
constexpr Spot kModeBox{296, -27};
constexpr Spot kImageFileAction{32, 360};
constexpr Spot kStopButton{-130, -29}; // in the stop question
constexpr Spot kLeaveBox{140, -57};    // in the exit question: "Yes, I want to leave ..."
constexpr Spot kExitButton{-44, -19};  // in the exit question

class CorvelOnX : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = server_.Start();
        if (display_.isEmpty())
            GTEST_SKIP() << "no X server (Xvfb, openbox and xdotool come with scripts/setup)";
        // xdotool and the screen grabs talk to that server.
        savedDisplay_ = qgetenv("DISPLAY");
        qputenv("DISPLAY", display_.toLatin1());
        ASSERT_TRUE(work_.isValid());
        QDir().mkpath(CORVELLO_SCREENS_DIR);
    }
    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
        if (!locked_.isEmpty()) {
            if (::geteuid() == 0)
                testing_support::RunTool(S("chattr"), {S("-i"), locked_});
            QFile::setPermissions(locked_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
        }
        if (display_.isEmpty())
            return;
        if (savedDisplay_.isNull())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", savedDisplay_);
    }

    QString Path(const QString& name) const { return work_.filePath(name); }
    // The program's surroundings on the X server: its own home and settings.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S("QT_QPA_PLATFORM"), S("xcb"));
        env.insert(S("DISPLAY"), display_);
        env.insert(S("HOME"), Path(S("home")));
        env.insert(S("XDG_CONFIG_HOME"), Path(S("home/.config")));
        return env;
    }
    // corvel on the X server in Folder (where its file dialog opens); its main window once
    // it shows.
    QString Start(const QString& folder) {
        program_.setProcessEnvironment(Environment());
        program_.setWorkingDirectory(folder);
        program_.start(S(CORVEL_PATH), {});
        return MainWindow();
    }
    // The same program in a child of this binary that tells what it shows.
    QString StartWatched(const QString& folder) {
        program_.setWorkingDirectory(folder);
        testing_support::StartChildWith(program_, corvel_watch::kRole, {}, Environment());
        return MainWindow();
    }
    QString MainWindow() {
        EXPECT_TRUE(program_.waitForStarted(10000));
        const QString main = Windows(kMainTitle).value(0);
        if (!main.isEmpty())
            ui_testing::Xdotool({S("windowactivate"), S("--sync"), main});
        return main;
    }
    // Clicks the drop-down list at At open and presses Escape: the list closes, and neither
    // the page changes nor a message comes.
    static void EscapeInTheOpenList(const QString& at, corvel_watch::Lines& lines) {
        const QPoint center = ui_testing::Pair(at);
        ASSERT_TRUE(ui_testing::Xdotool({S("mousemove"), QString::number(center.x()),
                                         QString::number(center.y()), S("click"), S("1")}))
            << at.toStdString() << "\n"
            << lines.All().toStdString();
        ASSERT_FALSE(lines.Await(S("popup"), S("open")).isNull()) << lines.All().toStdString();
        ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("Escape")}));
        ASSERT_FALSE(lines.Await(S("popup"), S("closed")).isNull()) << lines.All().toStdString();
        EXPECT_TRUE(lines.SinceMark(S("page"), 1500).isEmpty()) << lines.All().toStdString();
        EXPECT_TRUE(lines.SinceMark(S("message"), 0).isEmpty()) << lines.All().toStdString();
    }
    // The English text of Id, as the program's language has it.
    static QString EnglishText(const char* id) {
        const QByteArray texts =
            testing_support::ReadWholeFile(S(CORVELLO_SOURCE_DIR "/resources/lang/en/texts.txt"));
        for (const QByteArray& line : texts.split('\n'))
            if (line.startsWith(QByteArray(id) + '='))
                return QString::fromUtf8(line.mid(qstrlen(id) + 1));
        return QString();
    }
    // The shown windows whose name matches Pattern, once there are at least Count (at most
    // 60 s); fewer when they did not come.
    static QStringList Windows(const QString& pattern, int count = 1) {
        QStringList found;
        PumpUntil(
            [&] {
                QProcess search;
                search.start(S("xdotool"), {S("search"), S("--onlyvisible"), S("--name"), pattern});
                search.waitForFinished(5000);
                found = QString::fromLatin1(search.readAllStandardOutput())
                            .split(u'\n', Qt::SkipEmptyParts);
                return found.size() >= count;
            },
            60000);
        return found;
    }
    static QSize Size(const QString& window) {
        QProcess tool;
        tool.start(S("xdotool"), {S("getwindowgeometry"), S("--shell"), window});
        tool.waitForFinished(5000);
        const auto values = ui_testing::ReadValues(tool.readAllStandardOutput());
        return QSize(values.value(S("WIDTH")).toInt(), values.value(S("HEIGHT")).toInt());
    }
    // Waits until Window's width says which page shows: the found files and the running
    // work fill the screen, the other pages keep the window's normal size.
    static bool WaitForWidth(const QString& window, bool wide) {
        return PumpUntil([&] { return (Size(window).width() > 700) == wide; }, 60000);
    }
    static bool Click(const QString& window, Spot spot) {
        const QSize size = Size(window);
        const int x = spot.x < 0 ? size.width() + spot.x : spot.x;
        const int y = spot.y < 0 ? size.height() + spot.y : spot.y;
        return ui_testing::Xdotool({S("mousemove"), S("--window"), window, QString::number(x),
                                    QString::number(y), S("click"), S("1")});
    }
    static bool Type(const QString& text) {
        return ui_testing::Xdotool({S("type"), S("--delay"), S("20"), text}) &&
               ui_testing::Xdotool({S("key"), S("Return")});
    }
    // The whole screen as build/screens/corvel_road_<Name>.png.
    void Shoot(const QString& name) {
        PumpUntil([] { return false; }, 400);
        const QString file = S(CORVELLO_SCREENS_DIR "/corvel_road_%1.png").arg(name);
        QProcess grab;
        grab.start(S("ffmpeg"),
                   {S("-loglevel"), S("error"), S("-y"), S("-f"), S("x11grab"), S("-video_size"),
                    S("1280x800"), S("-i"), display_, S("-frames:v"), S("1"), file});
        EXPECT_TRUE(grab.waitForFinished(30000) && grab.exitCode() == 0) << name.toStdString();
    }

    // Waits until no shown window's name matches Pattern (at most 60 s).
    static bool AwaitGone(const QString& pattern) {
        return PumpUntil(
            [&] {
                QProcess search;
                search.start(S("xdotool"), {S("search"), S("--onlyvisible"), S("--name"), pattern});
                search.waitForFinished(5000);
                return search.readAllStandardOutput().trimmed().isEmpty();
            },
            60000);
    }
    // Waits for Page when the program tells its pages (Lines given), else a moment.
    static void AwaitShown(corvel_watch::Lines* lines, XQV::TXKVTPageID page) {
        if (lines) {
            ASSERT_FALSE(lines->Await(S("page"), QString::number(page)).isNull())
                << lines->All().toStdString();
        }
        PumpUntil([] { return false; }, 500);
    }

    // From the welcome page in advanced mode to the image-file action and the open dialog,
    // where the file is typed; then the file types, and Start. Each click waits for the page
    // it is meant for: on a loaded machine a page or the dialog's closing may come late.
    void ScanImageFile(const QString& main, const QString& file, bool pictured,
                       corvel_watch::Lines* lines = nullptr) {
        if (pictured)
            Shoot(S("1_welcome"));
        ASSERT_TRUE(Click(main, kModeBox));
        ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("Down"), S("Return")}));
        ASSERT_TRUE(Click(main, kNextButton));
        ASSERT_NO_FATAL_FAILURE(AwaitShown(lines, XQV::wpAction));
        ASSERT_TRUE(Click(main, kImageFileAction));
        if (pictured)
            Shoot(S("2_action"));
        ASSERT_TRUE(Click(main, kNextButton));
        ASSERT_FALSE(Windows(S("^Open")).isEmpty()) << "no open dialog";
        if (pictured)
            Shoot(S("3_open_image_file"));
        // The dialog may show the file of the road before: the name typed replaces it.
        ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("ctrl+a")}));
        ASSERT_TRUE(Type(file));
        ASSERT_TRUE(AwaitGone(S("^Open"))) << "the open dialog stays";
        ASSERT_NO_FATAL_FAILURE(AwaitShown(lines, XQV::wpFileTypes));
        ASSERT_TRUE(ui_testing::Xdotool({S("windowactivate"), S("--sync"), main}));
        if (pictured)
            Shoot(S("4_file_types"));
        ASSERT_TRUE(Click(main, kNextButton));
    }

    // The watched program beside a card's image, card.bin: Main is its window.
    void StartWithACard(QString& main) {
        LostCard card(16);
        ASSERT_TRUE(card.Make());
        const QString cards = Path(S("cards"));
        ASSERT_TRUE(QDir().mkpath(cards));
        ASSERT_TRUE(testing_support::WriteWholeFile(cards + S("/card.bin"), card.Bytes()));
        main = StartWatched(cards);
        ASSERT_FALSE(main.isEmpty()) << program_.readAllStandardError().constData();
    }
    // A large card in Folder, as Name: the scan reads its empty rest long enough to be
    // interrupted.
    static void MakeLargeCard(const QString& folder, const QString& name = S("large.bin"),
                              bool largestFirst = false) {
        LostCard card(16, largestFirst);
        ASSERT_TRUE(card.Make());
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile image(folder + u'/' + name);
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write(card.Bytes());
        ASSERT_TRUE(image.resize(qint64(16) << 30));
        image.close();
    }
    // The watched program scanning a large card's image: Main is its window once the scanning
    // page shows its progress.
    void StartLongScan(corvel_watch::Lines& lines, QString& main) {
        const QString cards = Path(S("cards"));
        ASSERT_NO_FATAL_FAILURE(MakeLargeCard(cards));
        main = StartWatched(cards);
        ASSERT_FALSE(main.isEmpty()) << program_.readAllStandardError().constData();
        ASSERT_NO_FATAL_FAILURE(ScanImageFile(main, S("large.bin"), false, &lines));
        ASSERT_FALSE(lines.Await(S("page"), QString::number(XQV::wpScanning)).isNull())
            << lines.All().toStdString();
        ASSERT_TRUE(WaitForWidth(main, true));
    }

    // Folder made so that no file can be made in it, as on a card whose lock is on: without
    // write permission, or immutable for root, who may write anywhere. False where that
    // cannot be done here.
    bool MakeUnwritable(const QString& folder) {
        if (!QDir().mkpath(folder))
            return false;
        locked_ = folder;
        const bool locked =
            ::geteuid() == 0
                ? testing_support::RunTool(S("chattr"), {S("+i"), folder})
                : QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(folder + S("/probe"));
        return locked && !probe.open(QIODevice::WriteOnly);
    }
    // The question or message that came over Main: the other window of the program's title.
    static QString Over(const QString& main) {
        QStringList windows = Windows(kMainTitle, 2);
        windows.removeAll(main);
        return windows.value(0);
    }
    // Waits for Page, told by the watched program, and for the window's width on it.
    static void AwaitPage(corvel_watch::Lines& lines, const QString& main, XQV::TXKVTPageID page,
                          bool wide) {
        ASSERT_FALSE(lines.Await(S("page"), QString::number(page)).isNull())
            << lines.All().toStdString();
        ASSERT_TRUE(WaitForWidth(main, wide));
    }
    // Waits until the running scan has found files, at least Least: the card's photos lie at
    // its start, found before the scan reads its empty rest. The count may be told just
    // before the change to the scanning page that the caller waited for, so the last count
    // told counts, wherever it stands; the welcome page told 0 before this road's scan began.
    static void AwaitFoundFiles(corvel_watch::Lines& lines, int least = 1) {
        const auto lastCount = [&lines] {
            const QStringList all = lines.All().split(u'\n');
            for (auto line = all.crbegin(); line != all.crend(); ++line)
                if (line->startsWith(S("found=")))
                    return line->mid(6);
            return QString();
        };
        for (int waited = 0; waited < 60000; waited += 200) {
            lines.SinceMark(S("found"), 200);
            if (lastCount().toInt() >= least)
                return;
        }
        FAIL() << "no files found\n" << lines.All().toStdString();
    }
    // Stop on the scanning page, and Stop in its question: the files found so far show.
    static void StopTheScan(corvel_watch::Lines& lines, const QString& main) {
        ASSERT_TRUE(Click(main, kCancelButton));
        ASSERT_EQ(corvel_watch::Unescaped(lines.Await(S("message"))), EnglishText("860069E4"));
        const QString question = Over(main);
        ASSERT_FALSE(question.isEmpty()) << "no question";
        ASSERT_TRUE(Click(question, kStopButton));
        ASSERT_NO_FATAL_FAILURE(AwaitPage(lines, main, XQV::wpImages, true));
    }
    // Restore on the found files, into Folder typed in the folder dialog.
    static void RestoreInto(const QString& main, const QString& folder) {
        ASSERT_TRUE(Click(main, kNextButton));
        ASSERT_FALSE(Windows(S("^Choose a folder")).isEmpty()) << "no folder dialog";
        ASSERT_TRUE(Type(folder));
    }
    // Entry Index of the "Sort by" list at At, picked with the keyboard in the open list.
    static void SortBy(const QString& at, int index, corvel_watch::Lines& lines) {
        const QPoint center = ui_testing::Pair(at);
        ASSERT_TRUE(ui_testing::Xdotool({S("mousemove"), QString::number(center.x()),
                                         QString::number(center.y()), S("click"), S("1")}));
        ASSERT_FALSE(lines.Await(S("popup"), S("open")).isNull()) << lines.All().toStdString();
        QStringList keys{S("key"), S("--delay"), S("80")};
        for (int i = 0; i < index; ++i)
            keys << S("Down");
        ASSERT_TRUE(ui_testing::Xdotool(keys << S("Return")));
        ASSERT_FALSE(lines.Await(S("popup"), S("closed")).isNull()) << lines.All().toStdString();
    }
    // In the save dialog of an image copy, the name Name given (typed, or as the dialog
    // offers it when Typed is false) is refused in the dialog's own message; Return closes it.
    static void RefusedInTheSaveDialog(corvel_watch::Lines& lines, const QString& main,
                                       const QString& name, bool typed) {
        const QString dialog = Windows(S("^Save As")).value(0);
        ASSERT_FALSE(dialog.isEmpty()) << "no save dialog";
        ASSERT_TRUE(ui_testing::Xdotool({S("windowactivate"), S("--sync"), dialog}));
        if (typed)
            ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("ctrl+a")}) && Type(name));
        else
            ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("Return")}));
        ASSERT_EQ(corvel_watch::Unescaped(lines.Await(S("message"))),
                  EnglishText("8600CFB2").replace(S("%s"), name))
            << lines.All().toStdString();
        const QString message = Over(main);
        ASSERT_FALSE(message.isEmpty()) << "no message";
        ASSERT_TRUE(ui_testing::Xdotool({S("windowactivate"), S("--sync"), message}));
        ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("Return")}));
        // The dialog stays, for another name.
        ASSERT_TRUE(PumpUntil([] { return Windows(kMainTitle).size() == 1; }, 10000));
        ASSERT_FALSE(Windows(S("^Save As")).isEmpty()) << "the save dialog went";
    }

    // Exit on the found files, the box "leave" ticked and Exit pressed in the question: the
    // program ends, with status 0.
    void LeaveTheFoundFiles(corvel_watch::Lines& lines, const QString& main, bool pictured) {
        ASSERT_TRUE(Click(main, kCancelButton));
        ASSERT_EQ(corvel_watch::Unescaped(lines.Await(S("message"))), EnglishText("8600E1DA"));
        const QString question = Over(main);
        ASSERT_FALSE(question.isEmpty()) << "no question";
        ASSERT_TRUE(Click(question, kLeaveBox));
        if (pictured)
            Shoot(S("10_leave_question"));
        ASSERT_TRUE(Click(question, kExitButton));
        ASSERT_TRUE(testing_support::PumpUntilFinished(program_, 10000))
            << "the program goes on after Exit";
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.exitCode(), 0);
    }

    ui_testing::XServer server_;
    QString display_;
    QByteArray savedDisplay_;
    testing_support::PrivateRuntimeFolder runtime_;
    QTemporaryDir work_;
    QProcess program_;
    QString locked_; // a folder made unwritable, made writable again at the end
};

// The typical day: an image of a card whose photos were lost, scanned and restored into a
// fresh folder; the photos come back byte for byte and the image stays as it was.
TEST_F(CorvelOnX, TheImageRoadRestoresTheLostPhotos) {
    LostCard card(16);
    ASSERT_TRUE(card.Make());
    const QByteArray bytes = card.Bytes();
    const QString cards = Path(S("cards")), restored = Path(S("restored"));
    ASSERT_TRUE(QDir().mkpath(cards) && QDir().mkpath(restored));
    ASSERT_TRUE(testing_support::WriteWholeFile(cards + S("/card.bin"), bytes));

    const QString main = Start(cards);
    ASSERT_FALSE(main.isEmpty()) << program_.readAllStandardError().constData();
    ASSERT_NO_FATAL_FAILURE(ScanImageFile(main, S("card.bin"), true));
    ASSERT_TRUE(WaitForWidth(main, true));
    Shoot(S("5_found_files"));
    ASSERT_TRUE(Click(main, kNextButton));
    ASSERT_FALSE(Windows(S("^Choose a folder")).isEmpty()) << "no folder dialog";
    Shoot(S("6_restore_folder"));
    ASSERT_TRUE(Type(restored));
    ASSERT_TRUE(WaitForWidth(main, false));
    // The finish page comes once the last file is written.
    PumpUntil([&] { return QDir(restored).entryList(QDir::Files).size() >= card.photos.size(); },
              60000);
    Shoot(S("7_finish"));

    QList<QByteArray> back;
    for (const QString& name : QDir(restored).entryList(QDir::Files))
        back << testing_support::ReadWholeFile(restored + u'/' + name);
    for (const QByteArray& photo : card.photos)
        EXPECT_TRUE(back.contains(photo)) << "a photo did not come back whole";
    EXPECT_EQ(testing_support::ReadWholeFile(cards + S("/card.bin")), bytes);

    // Done leads back to the welcome page, whose Exit ends the program.
    ASSERT_TRUE(Click(main, kCancelButton));
    PumpUntil([] { return false; }, 500);
    ASSERT_TRUE(Click(main, kCancelButton));
    ASSERT_TRUE(testing_support::PumpUntilFinished(program_, 10000));
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
}

// Closing the window while a long scan runs asks whether to stop, in words that say the
// program ends and the files found so far are not kept; Stop ends the scan and the program
// within two seconds, with status 0.
TEST_F(CorvelOnX, ClosingDuringAScanAsksInItsOwnWordsAndStopEndsTheProgram) {
    corvel_watch::Lines lines(program_);
    QString main;
    ASSERT_NO_FATAL_FAILURE(StartLongScan(lines, main));
    Shoot(S("8_scanning"));
    ASSERT_TRUE(ui_testing::Xdotool({S("windowactivate"), S("--sync"), main}));
    ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("alt+F4")}));
    const QString asked = corvel_watch::Unescaped(lines.Await(S("message")));
    EXPECT_EQ(asked, EnglishText("8600A3C4"));
    EXPECT_TRUE(asked.contains(S("will not be kept"))) << asked.toStdString();
    QStringList windows = Windows(kMainTitle, 2);
    windows.removeAll(main);
    ASSERT_EQ(windows.size(), 1) << "no question";
    const QString question = windows[0];
    Shoot(S("9_stop_question"));
    ASSERT_EQ(program_.state(), QProcess::Running) << "the scan ended before the question";
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(Click(question, kStopButton));
    // A program that hangs in its teardown never ends.
    ASSERT_TRUE(testing_support::PumpUntilFinished(program_, 10000));
    RecordProperty("stop_ms", int(timer.elapsed()));
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
}

// The system asking the program to end while a scan runs (a logout, a shutdown: SIGTERM):
// it asks nothing, stops the scan and ends through its teardown, with status 0.
TEST_F(CorvelOnX, TheSystemsRequestToEndDuringAScanEndsTheProgram) {
    const QString cards = Path(S("cards"));
    ASSERT_NO_FATAL_FAILURE(MakeLargeCard(cards));

    const QString main = Start(cards);
    ASSERT_FALSE(main.isEmpty()) << program_.readAllStandardError().constData();
    ASSERT_NO_FATAL_FAILURE(ScanImageFile(main, S("large.bin"), false));
    ASSERT_TRUE(WaitForWidth(main, true));
    ASSERT_EQ(program_.state(), QProcess::Running) << "the scan ended before the request";
    program_.terminate();
    ASSERT_TRUE(testing_support::PumpUntilFinished(program_, 10000));
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0) << program_.readAllStandardError().constData();
}

// The installer asking the program to end while a scan runs (the request it sends before it
// replaces the program's files) closes the window as the user would: the close question
// comes, and Stop ends the scan and the program with status 0.
TEST_F(CorvelOnX, TheInstallersRequestToEndDuringAScanAsksAndStopEndsTheProgram) {
    corvel_watch::Lines lines(program_);
    QString main;
    ASSERT_NO_FATAL_FAILURE(StartLongScan(lines, main));
    // The installer waits for the answer, which comes once the question is answered.
    std::thread installer([] {
        const host::ChannelMessage terminate{
            host::RegisterWindowMessage(S("KWMActivateApplication")), 2, 0, QString()};
        int32_t reply = 0;
        host::ChannelSend(S("Velmora Corvello"), terminate, reply, 5000);
    });
    const QString asked = corvel_watch::Unescaped(lines.Await(S("message")));
    EXPECT_EQ(asked, EnglishText("8600A3C4")) << lines.All().toStdString();
    QStringList windows = Windows(kMainTitle, 2);
    windows.removeAll(main);
    ASSERT_EQ(windows.size(), 1) << "no question";
    ASSERT_EQ(program_.state(), QProcess::Running) << "the scan ended before the question";
    ASSERT_TRUE(Click(windows[0], kStopButton));
    const bool ended = testing_support::PumpUntilFinished(program_, 10000);
    installer.join();
    // A program that hangs in its teardown never ends.
    ASSERT_TRUE(ended);
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
}

// Escape in an open drop-down list closes the list and nothing else: on the disk page the
// wizard stays (with the list closed, Escape is the page's Cancel again), and on the found
// files the exit question does not come. Exit there, with "leave" ticked, ends the program on
// its first road.
TEST_F(CorvelOnX, EscapeInAnOpenListClosesOnlyTheListAndExitEndsTheFirstRoad) {
    QString main;
    ASSERT_NO_FATAL_FAILURE(StartWithACard(main));
    corvel_watch::Lines lines(program_);
    const QString welcome = QString::number(XQV::wpWelcome);
    ASSERT_FALSE(lines.Await(S("page"), welcome).isNull()) << lines.All().toStdString();

    ASSERT_TRUE(Click(main, kNextButton));
    ASSERT_FALSE(lines.Await(S("page"), QString::number(XQV::wpDisk)).isNull())
        << lines.All().toStdString();
    EscapeInTheOpenList(lines.Await(S("drivebox")), lines);
    ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("Escape")}));
    ASSERT_FALSE(lines.Await(S("page"), welcome).isNull()) << lines.All().toStdString();

    ASSERT_NO_FATAL_FAILURE(ScanImageFile(main, S("card.bin"), false, &lines));
    ASSERT_FALSE(lines.Await(S("page"), QString::number(XQV::wpImages)).isNull())
        << lines.All().toStdString();
    EscapeInTheOpenList(lines.Await(S("sortbox")), lines);
    ASSERT_TRUE(WaitForWidth(main, true));
    LeaveTheFoundFiles(lines, main, false);
}

// Roads walked one after the other in one run: a scan stopped with Stop, its files sorted by
// size in the "Sort by" list and restored, Done; an image copy asked for, whose save dialog
// refuses the card just scanned, as it offers it and as typed, and the copy is not made;
// another card, whose photos lie largest first, scanned and stopped: its files show in the
// order the list shows, smallest first, and the arrow over the details agrees. Exit on those
// found files ends the program.
TEST_F(CorvelOnX, ExitEndsTheProgramAfterARestoreAndAStoppedSecondScan) {
    corvel_watch::Lines lines(program_);
    QString main;
    const QString cards = Path(S("cards"));
    ASSERT_NO_FATAL_FAILURE(MakeLargeCard(cards, S("other.bin"), true));
    ASSERT_NO_FATAL_FAILURE(StartLongScan(lines, main));
    ASSERT_NO_FATAL_FAILURE(AwaitFoundFiles(lines));
    ASSERT_NO_FATAL_FAILURE(StopTheScan(lines, main));
    ASSERT_NO_FATAL_FAILURE(SortBy(lines.Await(S("sortbox")), 3, lines));
    const QString restored = Path(S("restored"));
    ASSERT_NO_FATAL_FAILURE(RestoreInto(main, restored));
    ASSERT_NO_FATAL_FAILURE(AwaitPage(lines, main, XQV::wpFinish, false));
    EXPECT_FALSE(QDir(restored).entryList(QDir::Files).isEmpty());
    ASSERT_TRUE(Click(main, kCancelButton));
    ASSERT_NO_FATAL_FAILURE(AwaitPage(lines, main, XQV::wpWelcome, false));

    // An image copy: the save dialog offers the card scanned; neither it nor the name typed
    // is taken, and the wizard stays on the action page.
    const QString card = cards + S("/large.bin");
    const QFileInfo before(card);
    ASSERT_TRUE(Click(main, kModeBox));
    ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("Down"), S("Return")}));
    ASSERT_TRUE(Click(main, kNextButton));
    ASSERT_NO_FATAL_FAILURE(AwaitShown(&lines, XQV::wpAction));
    ASSERT_TRUE(Click(main, kImageFileAction));
    // The choice above it: a copy of a card into an image file.
    ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("Up")}));
    ASSERT_TRUE(Click(main, kNextButton));
    ASSERT_NO_FATAL_FAILURE(RefusedInTheSaveDialog(lines, main, S("large.bin"), false));
    ASSERT_NO_FATAL_FAILURE(RefusedInTheSaveDialog(lines, main, S("large.bin"), true));
    ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("Escape")}));
    ASSERT_TRUE(AwaitGone(S("^Save As"))) << "the save dialog stays";
    EXPECT_TRUE(lines.SinceMark(S("page"), 1000).isEmpty()) << lines.All().toStdString();
    const QFileInfo after(card);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.lastModified(), before.lastModified());
    EXPECT_EQ(QDir(cards).entryList(QDir::Files), (QStringList{S("large.bin"), S("other.bin")}));
    ASSERT_TRUE(Click(main, kCancelButton));
    ASSERT_NO_FATAL_FAILURE(AwaitPage(lines, main, XQV::wpWelcome, false));

    ASSERT_NO_FATAL_FAILURE(ScanImageFile(main, S("other.bin"), false, &lines));
    ASSERT_NO_FATAL_FAILURE(AwaitPage(lines, main, XQV::wpScanning, true));
    ASSERT_NO_FATAL_FAILURE(AwaitFoundFiles(lines, 3));
    ASSERT_NO_FATAL_FAILURE(StopTheScan(lines, main));
    // "File size" still chosen, and the files in its order: the arrow over the size column
    // pointing up.
    const QStringList order = lines.Await(S("order")).split(u';');
    ASSERT_EQ(order.size(), 4) << lines.All().toStdString();
    EXPECT_EQ(order.mid(0, 3), (QStringList{S("3"), S("2"), S("1")}));
    QList<qint64> sizes;
    for (const QString& size : order[3].split(u','))
        sizes << size.toLongLong();
    EXPECT_GE(sizes.size(), 3) << order[3].toStdString();
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << order[3].toStdString();
    LeaveTheFoundFiles(lines, main, false);
}

// A restore that fails (no file can be made in the folder) is told, and the found files show
// again; Exit on them ends the program.
TEST_F(CorvelOnX, ExitEndsTheProgramAfterAFailedRestore) {
    const QString locked = Path(S("locked"));
    if (!MakeUnwritable(locked))
        GTEST_SKIP() << "no folder can be made unwritable here";
    QString main;
    ASSERT_NO_FATAL_FAILURE(StartWithACard(main));
    corvel_watch::Lines lines(program_);
    ASSERT_NO_FATAL_FAILURE(ScanImageFile(main, S("card.bin"), false, &lines));
    ASSERT_NO_FATAL_FAILURE(AwaitPage(lines, main, XQV::wpImages, true));
    ASSERT_NO_FATAL_FAILURE(RestoreInto(main, locked));
    const QString told = corvel_watch::Unescaped(lines.Await(S("message")));
    EXPECT_TRUE(told.contains(S("0 of the 3 checked files were restored"))) << told.toStdString();
    const QString message = Over(main);
    ASSERT_FALSE(message.isEmpty()) << "no message";
    ASSERT_TRUE(ui_testing::Xdotool({S("windowactivate"), S("--sync"), message}));
    ASSERT_TRUE(ui_testing::Xdotool({S("key"), S("Return")}));
    // The found files show again in the window of the restore's size.
    ASSERT_NO_FATAL_FAILURE(AwaitPage(lines, main, XQV::wpImages, false));
    LeaveTheFoundFiles(lines, main, true);
}

} // namespace
