// Adds 100,000 found files with thumbnails to the list view in grouped thumbnail view and
// shows the first screen; prints the wall time of each step, the pictures drawn and the
// bytes the picture cache holds. Usage: list_view_bench [items] [cache MiB] [one-by-one]
// (one-by-one: each item is added as a scan announces it, without an update bracket).
#include "appframe/lists/list_view.h"
#include "host/owned.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>

#include <cstdio>

using namespace XLoom;

namespace {

// A thumbnail as the scan draws it: a 96 x 72 picture scaled from a 640 x 480 photo.
QImage Thumbnail(const QImage& photo, QSize size) {
    return photo.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage Render(QWidget& widget) {
    QImage picture(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&picture);
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const qint64 cacheMiB = argc > 2 ? std::atoll(argv[2]) : 32;
    const bool oneByOne = argc > 3 && QByteArray(argv[3]) == "one-by-one";

    QImage photo(640, 480, QImage::Format_RGB32);
    {
        QPainter painter(&photo);
        QLinearGradient gradient(0, 0, 640, 480);
        gradient.setColorAt(0, Qt::darkCyan);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(photo.rect(), gradient);
    }
    int drawn = 0;
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    view.resize(1024, 700);
    view.AddColumn("Name", 200);
    view.AddColumn("Size", 80);
    view.SetCheckboxes(true);
    view.SetGroupView(true);
    view.AddGroup(1, "Photos");
    view.AddGroup(2, "Videos");
    view.AddGroup(3, "Audio");
    view.SetLargeImages({{96, 96}, {}});
    view.SetViewStyle(TXViewStyle::vsIcon);
    view.SetPictureSource(
        [&](const TXListItem&, QSize size) {
            ++drawn;
            return Thumbnail(photo, size);
        },
        cacheMiB << 20);
    view.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    if (!oneByOne)
        view.Items()->BeginUpdate();
    for (int i = 0; i < count; ++i) {
        TXListItem* item =
            view.AddItem(QStringLiteral("IMG_%1.JPG").arg(i, 6, 10, QLatin1Char('0')), 1 + i % 3);
        item->SetSubItems({QString::number(1000 + i * 7 % 5000) + " KB"});
        item->SetChecked(true);
        if (oneByOne && i % 1000 == 0)
            QApplication::processEvents();
    }
    if (!oneByOne)
        view.Items()->EndUpdate();
    const qint64 added = timer.elapsed();
    Render(view);
    const qint64 shown = timer.elapsed();
    const int firstScreen = drawn;

    // One screen down, then sorted by name descending, each shown once.
    timer.restart();
    auto* bar = view.IconView()->verticalScrollBar();
    bar->setValue(bar->value() + bar->pageStep());
    Render(view);
    const qint64 scrolled = timer.elapsed();
    view.SortItems().AddCompareHandler(CompareByCaption);
    view.SetColumnSort(true);
    timer.restart();
    view.ColumnClick(0);
    view.ColumnClick(0);
    Render(view);
    const qint64 sorted = timer.elapsed();
    timer.restart();
    view.SetViewStyle(TXViewStyle::vsReport);
    Render(view);
    const qint64 report = timer.elapsed();

    std::printf("items                         %d\n", count);
    std::printf("add (ms)                      %lld\n", static_cast<long long>(added));
    std::printf("add + first screen (ms)       %lld\n", static_cast<long long>(shown));
    std::printf("pictures drawn, first screen  %d\n", firstScreen);
    std::printf("next screen (ms)              %lld\n", static_cast<long long>(scrolled));
    std::printf("sort twice + screen (ms)      %lld\n", static_cast<long long>(sorted));
    std::printf("report view screen (ms)       %lld\n", static_cast<long long>(report));
    std::printf("pictures drawn in all         %d\n", drawn);
    std::printf("picture cache (KiB)           %lld of %lld\n",
                static_cast<long long>(view.Pictures().UsedBytes() / 1024),
                static_cast<long long>(view.Pictures().MaxBytes() / 1024));
    return 0;
}
