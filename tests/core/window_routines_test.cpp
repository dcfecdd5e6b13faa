// Window routines on the offscreen platform, and the program's own cursors (also drawn
// into build/screens for a look).
#include "core/windows/screen_cursors.h"
#include "core/windows/window_routines.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

TEST(WindowRoutines, MeasuresWithTheFontsMetrics) {
    QFont font = QGuiApplication::font();
    font.setPointSize(14);
    const QFontMetrics metrics(font);
    EXPECT_EQ(TextWidthOf(QStringLiteral("Recovered"), font),
              metrics.horizontalAdvance(QStringLiteral("Recovered")));
    int w = 0, h = 0;
    TextExtentOf(QStringLiteral("Recovered"), font, w, h);
    EXPECT_EQ(w, metrics.horizontalAdvance(QStringLiteral("Recovered")));
    EXPECT_EQ(h, metrics.height());
    EXPECT_EQ(TextWidthOf(QString(), font), 0);
}

TEST(WindowRoutines, OriginsAndWindowPoints) {
    QWidget form;
    form.setGeometry(100, 80, 300, 200);
    QWidget panel(&form);
    panel.setGeometry(10, 20, 100, 100);
    QWidget button(&panel);
    button.setGeometry(5, 6, 30, 20);
    // Origins are relative to the direct parent only: the button answers (5, 6), not (15, 26) in
    // the form. A null control gives (0, 0).
    EXPECT_EQ(ControlOriginInParent(&button), QPoint(5, 6));
    EXPECT_EQ(ControlOriginInParent(&panel), QPoint(10, 20));
    EXPECT_EQ(ControlOriginInParent(nullptr), QPoint());
    // Without a window manager frame the client area starts at the outer corner.
    EXPECT_EQ(ClientToWindowPoint(&form, QPoint(3, 4)),
              QPoint(3, 4) + form.geometry().topLeft() - form.frameGeometry().topLeft());
}

TEST(WindowRoutines, PumpRunsWaitingEvents) {
    QWidget form;
    int fired = 0;
    QTimer::singleShot(0, &form, [&] { ++fired; });
    PumpFormMessages(&form);
    EXPECT_EQ(fired, 1);
    // An event that posts itself again does not hold the caller forever.
    std::function<void()> again = [&] {
        ++fired;
        QTimer::singleShot(0, &form, again);
    };
    QTimer::singleShot(0, &form, again);
    PumpFormMessages(&form);
    EXPECT_GT(fired, 1);
}

TEST(WindowRoutines, MonitorLookup) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_FALSE(screens.isEmpty());
    const QRect first = screens[0]->geometry();
    EXPECT_EQ(MonitorIndexOfPoint(first.center(), mdNull), 0);
    // This point lies 100000 pixels beyond the first screen. mdNull answers 0 for it and 0 for the
    // first screen's own centre, so a result of 0 does not tell whether a screen was found.
    const QPoint far(first.right() + 100000, first.bottom() + 100000);
    EXPECT_EQ(MonitorIndexOfPoint(far, mdNull), 0);
    EXPECT_EQ(MonitorIndexOfPoint(far, mdPrimary),
              int(screens.indexOf(QGuiApplication::primaryScreen())));
    EXPECT_GE(MonitorIndexOfPoint(far, mdNearest | 0x80), 0);
    QWidget window;
    window.setGeometry(first.left() + 10, first.top() + 10, 50, 50);
    EXPECT_EQ(MonitorIndexOfWindow(&window, mdNull), 0);
}

TEST(ScreenCursors, OwnCursorsAreDrawnAndStandardOnesMapped) {
    EXPECT_EQ(ScreenCursor(-7).shape(), Qt::SizeVerCursor);
    EXPECT_EQ(ScreenCursor(-9).shape(), Qt::SizeHorCursor);
    // Ids without a cursor, like 12345, fall back to the arrow that 0 gives.
    EXPECT_EQ(ScreenCursor(0).shape(), Qt::ArrowCursor);
    EXPECT_EQ(ScreenCursor(12345).shape(), Qt::ArrowCursor);
    QImage sheet(3 * 48, 48, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(200, 210, 220));
    QPainter p(&sheet);
    for (int id : {crOwnMove, crOwnPoint, crOwnPick}) {
        QPoint hot;
        const QImage image = OwnCursorImage(id, hot);
        ASSERT_EQ(image.size(), QSize(32, 32)) << id;
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(hot)) << id;
        // Opaque around the hot spot, so the tip is visible where it acts.
        bool opaqueNearHotSpot = false;
        // Looks at the 5 by 5 square around the hot spot for one pixel more than half opaque. The
        // bounds check comes first because a hot spot at the edge puts part of the square outside
        // the image.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.rect().contains(hot + QPoint(dx, dy)) &&
                    qAlpha(image.pixel(hot + QPoint(dx, dy))) > 128)
                    opaqueNearHotSpot = true;
        EXPECT_TRUE(opaqueNearHotSpot) << id;
        EXPECT_EQ(ScreenCursor(id).shape(), Qt::BitmapCursor) << id;
        // Cells are 48 wide with a margin of 8; the column is the id's distance from crOwnMove, so
        // the next two ids go to x = 56 and 104.
        p.drawImage((id - crOwnMove) * 48 + 8, 8, image);
    }
    // Painting must end before the sheet is scaled and saved.
    p.end();
    QDir().mkpath(QStringLiteral(CORVELLO_SCREENS_DIR));
    sheet.scaled(sheet.size() * 4).save(QStringLiteral(CORVELLO_SCREENS_DIR "/own_cursors.png"));
}

} // namespace
