// The focus mark of the project skin: each kind of control, given the keyboard by Tab, carries
// a ring in the accent colour that the same control without the keyboard shows nowhere;
// written to build/screens/focus_ring.png.
#include "appframe/controls/buttons.h"
#include "appframe/lists/list_view.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <functional>

using namespace XLoom;

namespace {

// Pixels of Picture (in the screen's pixels) inside Rect (in the widget's) that are the
// accent colour or close to it (the ring's antialiased edge).
int AccentPixels(const QImage& picture, const QRect& rect) {
    const QColor accent = ProjectFocusColor();
    const qreal ratio = picture.devicePixelRatio();
    const QRect area = QRectF(rect.topLeft() * ratio, QSizeF(rect.size()) * ratio).toAlignedRect() &
                       picture.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            count += std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
                         std::abs(c.blue() - accent.blue()) <
                     60;
        }
    return count;
}

struct FocusCase {
    const char* name;
    std::function<QWidget*(QWidget* parent)> make;
};

TXListView* ListOf(QWidget* parent, TXViewStyle style) {
    auto* list = host::Construct<TXListView>(nullptr, parent);
    list->AddColumn(QStringLiteral("Name"), 120);
    list->SetCheckboxes(true);
    list->SetViewStyle(style);
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "MVI_0003.MOV"})
        list->AddItem(QString::fromLatin1(name));
    list->resize(200, 90);
    return list;
}

const FocusCase kControls[] = {
    {"Button",
     [](QWidget* parent) -> QWidget* {
         auto* button = host::Construct<TXButton>(nullptr, parent);
         button->SetCaption(QStringLiteral("Restore"));
         button->resize(96, 25);
         return button;
     }},
    {"SplitButton",
     [](QWidget* parent) -> QWidget* {
         auto* button = host::Construct<TXButton>(nullptr, parent);
         button->SetCaption(QStringLiteral("Check all"));
         button->SetStyle(bsSplitButton);
         button->SetDropDownMenu(new QMenu(parent));
         button->resize(110, 25);
         return button;
     }},
    {"ShareButton",
     [](QWidget* parent) -> QWidget* {
         // As the share buttons stand below the pages: a round picture on a raised-on-hover
         // button that the keyboard reaches by Tab.
         auto* button = new QToolButton(parent);
         button->setAutoRaise(true);
         button->setFocusPolicy(Qt::TabFocus);
         button->setIconSize(QSize(23, 23));
         button->setIcon(QPixmap::fromImage(
             ui_testing::MakeDiscPicture(QSize(23, 23) * 2, QColor(0xC8, 0x23, 0x2C))));
         button->resize(32, 29);
         return button;
     }},
    {"CheckBox",
     [](QWidget* parent) -> QWidget* {
         auto* box = host::Construct<TXCheckBox>(nullptr, parent);
         box->SetCaption(QStringLiteral("Image file types"));
         box->SetChecked(true);
         box->resize(140, 21);
         return box;
     }},
    {"RadioButton",
     [](QWidget* parent) -> QWidget* {
         auto* radio = host::Construct<TXRadioButton>(nullptr, parent);
         radio->SetCaption(QStringLiteral("Thumbnails"));
         radio->resize(110, 21);
         return radio;
     }},
    {"ComboBox",
     [](QWidget* parent) -> QWidget* {
         auto* combo = new QComboBox(parent);
         combo->addItems({QStringLiteral("Name"), QStringLiteral("Size")});
         combo->resize(120, 22);
         return combo;
     }},
    {"IconList", [](QWidget* parent) -> QWidget* { return ListOf(parent, TXViewStyle::vsIcon); }},
    {"DetailsList",
     [](QWidget* parent) -> QWidget* { return ListOf(parent, TXViewStyle::vsReport); }},
};

// Pictures one under the other, on the ground of the first's top-left pixel.
QImage Stacked(const QList<QImage>& pictures) {
    QSize size;
    for (const QImage& picture : pictures)
        size = QSize(std::max(size.width(), picture.width()), size.height() + picture.height());
    QImage stacked(size, QImage::Format_RGB32);
    stacked.fill(pictures.isEmpty() ? QColor(Qt::white) : pictures.first().pixelColor(0, 0));
    QPainter painter(&stacked);
    int top = 0;
    for (const QImage& picture : pictures) {
        painter.drawImage(QRect(QPoint(0, top), picture.size()), picture);
        top += picture.height();
    }
    return stacked;
}

class FocusRingScreens : public ui_testing::UiTest {};

// Each control, with and without the keyboard: the ring shows around it (or, in a list,
// around the list and its current item) only while it has the keyboard.
TEST_F(FocusRingScreens, EveryKindOfControlCarriesTheRing) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    QList<QImage> pictures;
    QStringList labels;
    for (const FocusCase& c : kControls) {
        SCOPED_TRACE(c.name);
        ui_testing::SkinnedTestForm form;
        // The controls stand on a page inside the form's painted frame.
        auto* page = new QWidget(&form);
        auto* before = new QPushButton(QStringLiteral("Before"), page);
        before->setGeometry(8, 8, 80, 25);
        QWidget* control = c.make(page);
        control->move(8, 44);
        const QSize pageSize(std::max(control->width(), 140) + 16,
                             control->y() + control->height() + 8);
        const QMargins frame = form.contentsMargins();
        form.resize(pageSize.grownBy(frame));
        page->setGeometry(QRect(QPoint(frame.left(), frame.top()), pageSize));
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        before->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage without = ui_testing::RenderWidget(control);
        QTest::keyClick(before, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_TRUE(control->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == control);
        // The form passes the layout check with the ring shown.
        ui_testing::RenderPicture(&form);
        const QImage shown = ui_testing::RenderWidget(control);
        const QRect all = control->rect();
        EXPECT_EQ(AccentPixels(without, all), 0);
        // At least half way round the control.
        EXPECT_GE(AccentPixels(shown, all), control->width() + control->height());
        pictures << without << shown;
        labels << QString::fromLatin1(c.name) << QString::fromLatin1(c.name) + " (keyboard)";
    }
    // Two controls a row, each without and with the keyboard.
    QList<QImage> rows;
    for (qsizetype i = 0; i < pictures.size(); i += 4)
        rows << ui_testing::SideBySide(pictures.mid(i, 4), labels.mid(i, 4));
    EXPECT_FALSE(ui_testing::SaveScreen(Stacked(rows), "focus_ring").isEmpty());
}

} // namespace
