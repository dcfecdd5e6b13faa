/*
 * Runs the wizard inside a test child and turns its state into Key=Value lines on stdout, and
 * gives the parent a reader for them. In the child, a timer-driven watcher compares the program
 * with what it told last and prints the differences, while wrapped message hooks print a text
 * before handing it to the routine they replaced. In the parent, the reader collects the pipe's
 * bytes into lines and keeps a mark. Awaiting a line moves that mark forward over every line it
 * passes, so tests must await lines in the order they are printed.
 */
#include "tests/wizard/corvel_watch.h"

#include "appframe/controls/command_frame.h"
#include "appframe/forms/message_box.h"
#include "appframe/shell/drive_combo_box.h"
#include "recovery/engine/data_gear.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/files/file_item.h"
#include "tests/support/child_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_files.h"
#include "wizard/flow/kvt_page_gear.h"
#include "wizard/pages/disk_frame.h"
#include "wizard/pages/images_frame.h"
#include "wizard/program/program_startup.h"
#include "wizard/view/kvt_view_gear.h"
#include "wizard/window/kvt_frm.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace corvel_watch {

namespace {

// Flushed at once because stdout to a pipe is buffered in blocks: without it the parent would wait
// for a line the child still holds.
void Say(const QString& key, const QString& value) {
    std::fprintf(stdout, "%s=%s\n", qPrintable(key), value.toUtf8().constData());
    std::fflush(stdout);
}

// One message must stay one line for the parent's reader. Carriage returns go first, so "\r\n" and
// "\n" both become a single escaped break.
QString Escaped(QString text) {
    return text.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

// In screen coordinates, as the parent moves the mouse by them: a 100 by 20 widget at 200,300
// gives "249,309".
QString CenterOf(const QWidget* widget) {
    const QPoint center = widget->mapToGlobal(widget->rect().center());
    return QStringLiteral("%1,%2").arg(center.x()).arg(center.y());
}

// How the found files are sorted and shown: the "Sort by" entry, the column and direction of
// the arrow over the details, and the files' sizes in the order shown.
QString OrderOf(const XQV::TXQVImagesFrm& images) {
    const XLoom::TXListView* list = images.RecoveredList();
    const XLoom::TXListItems* items = list->Items();
    // Order() holds insertion indices in display order. Sizes 300, 500, 100 as inserted with the
    // order 2, 0, 1 give "100,300,500". An item whose data is no file item adds nothing.
    QStringList sizes;
    for (const int insertion : items->Order())
        if (auto* file = dynamic_cast<XQV::TXQVFileItem*>(items->Item(insertion)->Data()))
            sizes << QString::number(file->Size());
    return QStringLiteral("%1;%2;%3;%4")
        .arg(images.SortComboBox()->currentIndex())
        .arg(list->ArrowColumn())
        .arg(int(list->ArrowDirection()))
        .arg(sizes.join(u','));
}

// Looks at the program every 50 ms and tells what changed.
class Watcher : public QObject {
public:
    Watcher() {
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        // Only the state at each look counts: a list opened and closed between two looks is not
        // told.
        timer_.start(50);
    }

private:
    void look() {
        // Looked at before the window is checked, so popups are told even while no page can be.
        const bool popup = QApplication::activePopupWidget() != nullptr;
        if (popup != popup_) {
            popup_ = popup;
            Say(QStringLiteral("popup"), popup ? QStringLiteral("open") : QStringLiteral("closed"));
        }
        auto* window = dynamic_cast<XQV::TXKVTFrm*>(XLoom::ApplicationMainForm());
        auto* view = window && window->Engine
                         ? dynamic_cast<XQV::TXKVTViewGear*>(window->Engine->ViewGear())
                         : nullptr;
        // During startup and teardown parts of this chain may be absent; nothing about pages or
        // files is told until all of it stands and the window is visible.
        if (!view || !view->PageGear() || !view->PageGear()->Current() || !window->isVisible())
            return;
        // Told before the page within one look. The start value -1 makes even a first count of 0 a
        // change.
        if (const int found = foundFiles(*window->Engine); found != found_) {
            found_ = found;
            Say(QStringLiteral("found"), QString::number(found));
        }
        // The page's lists are told a look after the page, once it has been laid out.
        if (listsOf_ == page_) {
            // Cleared so the lists are told once per visit; coming back to the page sets it again.
            listsOf_ = -1;
            if (page_ == XQV::wpDisk)
                if (auto* disk = dynamic_cast<XQV::TXQVDiskFrm*>(view->Frames().Disk))
                    Say(QStringLiteral("drivebox"), CenterOf(disk->DriveBox()));
            if (page_ == XQV::wpImages)
                if (auto* images = dynamic_cast<XQV::TXQVImagesFrm*>(view->Frames().Images)) {
                    Say(QStringLiteral("sortbox"), CenterOf(images->SortComboBox()));
                    Say(QStringLiteral("order"), OrderOf(*images));
                }
        }
        const int page = view->PageGear()->Current()->PageID;
        if (page == page_)
            return;
        // Making both equal lets the next look, not this one, tell the lists.
        page_ = listsOf_ = page;
        Say(QStringLiteral("page"), QString::number(page));
    }

    static int foundFiles(XQV::TXQVEngine& engine) {
        XQV::TXQVFileCollection* files = engine.DataGear()->FoundFiles();
        // Held until the count has been read; the guard is released only after the return value is
        // made.
        host::MonitorGuard guard(*files);
        return files->Count();
    }

    QTimer timer_;
    bool popup_ = false;
    int found_ = -1;
    int page_ = -1;
    int listsOf_ = -1;
};

} // namespace

QString Lines::Await(const QString& key, const QString& value) {
    const QString prefix = key + QLatin1Char('=');
    QString found;
    bool seen = false;
    testing_support::PumpUntil(
        [&] {
            // A further check after the match must not take a second line.
            if (seen)
                return true;
            read();
            for (; mark_ < lines_.size(); ++mark_) {
                const QString& line = lines_[mark_];
                if (line.startsWith(prefix) &&
                    (value.isNull() || line.mid(prefix.size()) == value)) {
                    found = line.mid(prefix.size());
                    seen = true;
                    ++mark_;
                    return true;
                }
            }
            // Checked after reading, so lines already received still count when the child has
            // ended; otherwise its end cuts the wait short.
            return child_.state() == QProcess::NotRunning;
        },
        60000);
    return seen ? found : QString();
}

// Leaves the mark where it is: the same lines can be returned again and a later Await still finds
// them.
QStringList Lines::SinceMark(const QString& key, int ms) {
    // The condition is never true, so the full time passes with events running.
    testing_support::PumpUntil([] { return false; }, ms);
    read();
    QStringList values;
    const QString prefix = key + QLatin1Char('=');
    for (int i = mark_; i < lines_.size(); ++i)
        if (lines_[i].startsWith(prefix))
            values << lines_[i].mid(prefix.size());
    return values;
}

// Bytes after the last newline wait in partial_: "page=1\nfou" yields "page=1" and keeps "fou".
// Decoding whole lines only keeps a UTF-8 character split between two reads intact.
void Lines::read() {
    partial_ += child_.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = partial_.indexOf('\n')) >= 0) {
        lines_ << QString::fromUtf8(partial_.left(end));
        partial_.remove(0, end + 1);
    }
}

QString Unescaped(const QString& value) {
    return QString(value).replace(QLatin1String("\\n"), QLatin1String("\n"));
}

} // namespace corvel_watch

// The program as corvel runs it, with the built-in English language, watched.
CHILD_ROLE(corvel_watched) {
    Q_UNUSED(args);
    XQV::TUniQ::TXSetup setup;
    setup.Language = std::make_shared<const QByteArray>(
        testing_support::ReadWholeFile(QStringLiteral(ENGLISH_LANGUAGE_PATH)));
    setup.OpenDocument = [](const QString&) { return true; };
    // Taken before the hook is replaced; read afterwards, it would be the wrapper itself, calling
    // itself without end.
    const XLoom::TXMessageBoxRoutine show = XLoom::MessageBoxHook;
    XLoom::MessageBoxHook = [show](const QString& text, const QString& caption,
                                   const XLoom::TXMessageIcon& icon, int defaultTag,
                                   XLoom::TXCommandFrameClass frame) {
        // Printed before the call, so the parent can read the words and answer the box while it is
        // open.
        corvel_watch::Say(QStringLiteral("message"), corvel_watch::Escaped(text));
        return show(text, caption, icon, defaultTag, frame);
    };
    const XLoom::TXMessageBoxCheckRoutine ask = XLoom::MessageBoxCheckHook;
    XLoom::MessageBoxCheckHook = [ask](const QString& text, const QString& caption,
                                       const QString& checkText, const XLoom::TXMessageIcon& icon,
                                       int defaultTag, int linkedTag,
                                       XLoom::TXCommandFrameClass frame, bool& checked) {
        corvel_watch::Say(QStringLiteral("message"), corvel_watch::Escaped(text));
        return ask(text, caption, checkText, icon, defaultTag, linkedTag, frame, checked);
    };
    // Must outlive RunProgram, whose event loop drives its looks.
    corvel_watch::Watcher watcher;
    return XQV::RunProgram(std::move(setup));
}
