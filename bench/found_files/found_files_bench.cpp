// The found-files page with 100,000 found files, each arriving with a 72 x 54 thumbnail as
// the scan announces it: prints the time to take them in, the first screen of thumbnails,
// the slowest and the mean page while scrolling from top to bottom, sorting by each column,
// and the memory the list adds per file beyond the found-file records.
// Usage: found_files_bench [files]
#include "appframe/app/kw_app.h"
#include "appframe/skin/skin_startup.h"
#include "core/app/core_app.h"
#include "core/app/startup.h"
#include "core/messaging/notification.h"
#include "host/owned.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/files/recovery_messages.h"
#include "wizard/flow/page_data_aspects.h"
#include "wizard/pages/images_frame.h"
#include "wizard/view/kvt_engine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

using namespace XQV;

namespace {

// The resident memory of the process in KiB.
long ResidentKiB() {
    // Linux only: where this file cannot be opened the result is 0, and the memory line printed at
    // the end then shows 0 as well.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Files under /proc report a size of 0, so the text is read whole and then split. A line
    // "VmRSS:   123456 kB" loses its six-character tag and its padding, and the first word gives
    // 123456.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A thumbnail as a camera's: a gradient with a disc, its colours by Index.
QImage Thumbnail(int index) {
    QImage picture(72, 54, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 72, 54);
    // The hue wraps at 360: index 10 gives 370 % 360 = 10.
    gradient.setColorAt(0, QColor::fromHsv(index * 37 % 360, 90, 230));
    gradient.setColorAt(1, QColor::fromHsv(index * 53 % 360, 160, 110));
    painter.fillRect(picture.rect(), gradient);
    painter.setBrush(QColor::fromHsv(index * 11 % 360, 120, 250));
    painter.setPen(Qt::NoPen);
    // The disc stays inside the picture: its right edge reaches at most 18 + 19 + 24 = 61 of 72,
    // its lower edge at most 10 + 11 + 24 = 45 of 54.
    painter.drawEllipse(18 + index % 20, 10 + index % 12, 24, 24);
    return picture;
}

// Painting into an image happens at once, so a timer around this call measures the whole paint and
// does not depend on the event loop.
QImage Render(QWidget& widget) {
    QImage picture(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&picture);
    return picture;
}

void Print(const char* what, double value) {
    std::printf("%-40s %.1f\n", what, value);
}

} // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An argument that is not a number reads as 0 and becomes 1, so the divisions and remainders
    // by count below never meet a zero.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    XCore::StartupCoreApp();
    XCore::RunStartupSteps(XLoom::SkinStartupSteps());
    XLoom::StartupKWApp();
    {
        // The block ends before the shutdown calls, so everything owned in it is gone while the
        // application parts are still up.
        host::Owned<TXKVTIni> ini(host::Construct<TXKVTIni>(nullptr));
        TXKVTEngine* engine = CreateKVTEngine(ini.get(), nullptr);
        host::Owned<TXQVImagesFrm> page(
            host::Construct<TXQVImagesFrm>(nullptr, static_cast<XCore::IXEngine*>(engine)));
        page->SetScanningMode(false);
        page->InitData(XCore::CreateNotification(new XLoom::TXDialogInitDataAspect).get());
        page->InitData(
            XCore::CreateNotification(new TXQVDialogInitPageDataPreviewAspect(true)).get());
        page->resize(1024, 720);
        page->show();
        // Handles the pending show and layout events now, so that they do not fall into the first
        // measurement.
        QApplication::processEvents();

        host::Owned<TXQVFileCollection> files(host::Construct<TXQVFileCollection>());
        for (int i = 0; i < count; ++i) {
            TXQVFileItem* file = files->Add();
            // Names arrive out of order, to give the sort real work: file 1 is IMG_007919.JPG, and
            // file 13 is 102947 % 100000, so IMG_002947.JPG. At the default count no name repeats,
            // as 7919 shares no factor with 100000.
            file->Name = QStringLiteral("IMG_%1.JPG").arg(i * 7919 % count, 6, 10, QChar('0'));
            file->Extension = QStringLiteral(".JPG");
            // Offsets lie 4 MiB apart, so file 3 starts at 12582912. The cast comes first because
            // the later offsets exceed 32 bits.
            file->Blocks().Add(int64_t(i) * 4 << 20, 500000 + i * 7907 % 4000000);
            file->Width = 1000 + i * 31 % 3000;
            file->Height = 1000 + i * 17 % 3000;
            // Every fifth file has 0 here, so sorting by this column meets many equal keys.
            file->Created = i % 5 ? 45000 + i * 0.37 : 0;
        }
        // Taken after the records are built, so that their own memory stays out of the difference.
        const long before = ResidentKiB();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i) {
            TXQVFileItem* file = files->Items(i);
            // Drawing the thumbnail is inside the timed loop, so its cost is part of the printed
            // time.
            file->Thumbnail = Thumbnail(i);
            page->FileAdded(XCore::CreateNotification(new TXQVAddFileAspect(file)).get());
        }
        const qint64 added = timer.elapsed();
        const long after = ResidentKiB();

        timer.restart();
        Render(*page);
        const qint64 first = timer.elapsed();

        auto* bar = page->RecoveredList()->IconView()->verticalScrollBar();
        qint64 slowest = 0, total = 0;
        int pages = 0;
        // The scroll bar clamps the value to its maximum, so a short last step still ends the
        // loop. A list that fits on one screen never enters it.
        while (bar->value() < bar->maximum()) {
            timer.restart();
            bar->setValue(bar->value() + bar->pageStep());
            Render(*page->RecoveredList());
            // Kept in microseconds and divided by 1000 when printed: 16700000 ns becomes 16700,
            // shown as 16.7 ms.
            const qint64 took = timer.nsecsElapsed() / 1000;
            slowest = std::max(slowest, took);
            total += took;
            ++pages;
        }

        std::printf("%-40s %d\n", "files", count);
        Print("take in with thumbnails (ms)", added);
        Print("first screen (ms)", first);
        std::printf("%-40s %d\n", "pages scrolled", pages);
        Print("slowest page (ms)", slowest / 1000.0);
        Print("mean page (ms)", pages ? total / 1000.0 / pages : 0);
        const char* columns[] = {"sort by name (ms)", "sort by dimensions (ms)",
                                 "sort by size (ms)", "sort by type (ms)", "sort by created (ms)"};
        // Times the SetSort call alone, with no repaint forced afterwards.
        for (int column = 0; column < 5; ++column) {
            timer.restart();
            page->RecoveredList()->SetSort(column, XLoom::sdAscending);
            Print(columns[column], timer.elapsed());
        }
        Print("list memory per file (KiB)", double(after - before) / count);
        Print("compact thumbnails per file (KiB)",
              double(page->Pictures().ThumbnailBytes()) / 1024 / count);
        // The page was constructed with the engine, so it goes first; the engine is a plain
        // pointer and has to be freed by hand.
        page.reset();
        engine->Free();
    }
    // Shuts down in the reverse order of the startup calls above.
    XLoom::ShutdownKWApp();
    XCore::RunShutdownSteps(XLoom::SkinStartupSteps());
    XCore::ShutdownCoreApp();
    return 0;
}
