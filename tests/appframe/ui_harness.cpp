/*
 * Sets up and tears down what the widget tests run on, and turns widgets and generated discs into
 * pictures. The fixtures nest: the core application comes first, then the skin units, then the
 * application object, and they stop in the reverse order. Each fake language text is kept in a
 * map, and a change rewrites the whole map into the global language. Rendered widgets pass through
 * one path: rendering, an optional layout check, then a PNG in a folder that depends on the
 * screen's scale.
 */
#include "tests/appframe/ui_harness.h"

#include "appframe/app/kw_app.h"
#include "appframe/controls/button_painting.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/language/language.h"
#include "appframe/language/language_words.h"
#include "appframe/skin/skin_startup.h"
#include "appframe/styles/style_registry.h"
#include "core/app/core_app.h"
#include "core/files/screen_metrics.h"
#include "host/owned.h"
#include "host/stream.h"
#include "tests/support/layout_check.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace ui_testing {

namespace {

using testing_support::CaptionFacts;

// The last value is true when the label sizes itself, either wholly or, with word wrap on, in
// height alone.
std::optional<CaptionFacts> LabelCaption(const XLoom::TXCustomLabel& label) {
    // A label that shortens its text on purpose is not cut.
    if (label.Caption().isEmpty() || label.Ellipsis() != XLoom::xepNone)
        return std::nullopt;
    QString text = label.Caption();
    // With accelerators off an ampersand is plain text. Doubling it turns "A&B" into "A&&B", which
    // Qt's mnemonic rules show as a single ampersand again.
    if (!label.ShowAccelChar())
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return CaptionFacts{text, label.font(), label.rect(), label.WordWrap(),
                        label.AutoSize() || (label.WordWrap() && label.VerticalAutoSize())};
}

std::optional<CaptionFacts> CheckCaption(const QAbstractButton& button) {
    if (button.text().isEmpty())
        return std::nullopt;
    // The text starts to the right of the box and its gap, and the same amount comes off the
    // width, so the rectangle still ends at the button's right edge.
    const int box = XLoom::kCheckBoxSide + XLoom::kCheckBoxGap;
    return CaptionFacts{button.text(), button.font(),
                        QRect(box, 0, button.width() - box, button.height()), false};
}

// A box 100 pixels wide leaves its caption 84 pixels, from x 8 to x 91.
std::optional<CaptionFacts> GroupCaption(const XLoom::TXCustomGroupBox& box) {
    if (box.Caption().isEmpty())
        return std::nullopt;
    // The caption stands 8 pixels in from either edge of the box's line; it is one line at
    // the font's own height, so only a box lower than that line cuts it.
    return CaptionFacts{box.Caption(), box.font(), QRect(8, 0, box.width() - 16, box.height()),
                        false};
}

// The framework's controls draw their captions themselves.
std::optional<CaptionFacts> FrameworkCaption(const QWidget& widget) {
    if (auto* label = dynamic_cast<const XLoom::TXCustomLabel*>(&widget))
        return LabelCaption(*label);
    if (auto* check = dynamic_cast<const XLoom::TXCheckBox*>(&widget))
        return CheckCaption(*check);
    if (auto* radio = dynamic_cast<const XLoom::TXRadioButton*>(&widget))
        return CheckCaption(*radio);
    if (auto* box = dynamic_cast<const XLoom::TXCustomGroupBox*>(&widget))
        return GroupCaption(*box);
    // No value for a widget of any other type, so this reader has nothing to say about it.
    return std::nullopt;
}

} // namespace

void UseFrameworkCaptions() {
    // A function-local static is initialised once per process, so calling this in the SetUp of
    // each test still adds the reader a single time.
    static const bool readersAdded = [] {
        testing_support::AddCaptionReader(&FrameworkCaption);
        return true;
    }();
    (void)readersAdded;
}

void UiTest::SetUp() {
    UseFrameworkCaptions();
    XCore::SetScreenResolution(96, 96);
    // Set before the startup steps, so an error raised while they run is already recorded. The
    // lambda holds this fixture's address, so it must not outlive the fixture; TearDown replaces
    // it.
    XLoom::SetStyleErrorReporter([this](const QString& message) { StyleErrors.append(message); });
    XCore::RunStartupSteps(XLoom::SkinStartupSteps());
}

void UiTest::TearDown() {
    XCore::RunShutdownSteps(XLoom::SkinStartupSteps());
    // The application goes back to the platform's style for the next test.
    XLoom::StyleRegistry().TrySetStyle(XLoom::SystemStyleName(), false);
    // Drops the reporter that points at this fixture, which gtest destroys after TearDown.
    XLoom::SetStyleErrorReporter([](const QString&) {});
}

void AppUiTest::SetUp() {
    // Remembered so that TearDown ends the core application only when this fixture started it; one
    // that already stood stays up.
    ownsCoreApp_ = XCore::KWCoreApp() == nullptr;
    if (ownsCoreApp_)
        XCore::StartupCoreApp();
    UiTest::SetUp();
    XLoom::StartupKWApp();
}

void AppUiTest::TearDown() {
    // What the test left queued runs against its own application: a main form closed in the
    // test ends the application from the event loop, which must not end the next test's.
    QCoreApplication::sendPostedEvents();
    // Posted events were delivered above; this pass also takes what other sources have ready, such
    // as expired timers.
    QCoreApplication::processEvents();
    XLoom::ShutdownKWApp();
    UiTest::TearDown();
    if (ownsCoreApp_)
        XCore::ShutdownCoreApp();
}

// The skin is made before the frame, and the destructor takes them down the other way round.
SkinnedTestForm::SkinnedTestForm(const QString& skinName) {
    skin_ = host::Construct<XLoom::TXControlSkin>(static_cast<QWidget*>(this));
    frame_ = new XLoom::TXFormFrame(this);
    if (!skinName.isEmpty())
        skin_->SetSkinName(skinName);
    else
        skin_->ApplyStyle();
}

SkinnedTestForm::~SkinnedTestForm() {
    // Both members are null before their objects are destroyed, so ControlSkin() and Frame()
    // answer null to a call made meanwhile. This happens before QDialog's own destructor runs.
    delete std::exchange(frame_, nullptr);
    std::exchange(skin_, nullptr)->Free();
}

FakeLanguage::FakeLanguage() {
    XLoom::GlobalLg()->Clear();
}

FakeLanguage::~FakeLanguage() {
    XLoom::GlobalLg()->Clear();
}

void FakeLanguage::Set(uint32_t id, const QString& text) {
    texts_.insert(id, text);
    reload();
}

QString FakeLanguage::Text(uint32_t id) const {
    return XLoom::LgText(id);
}

// Writes one line per id, the id in upper-case hexadecimal, so 0x8200158A gives a line starting
// "8200158A=". The whole map is written each time because the Clear before loading drops the texts
// of earlier Set calls too.
void FakeLanguage::reload() {
    QByteArray words;
    for (auto it = texts_.cbegin(); it != texts_.cend(); ++it)
        words += QByteArray::number(it.key(), 16).toUpper() + '=' +
                 XLoom::EncodeWordText(it.value()) + "\r\n";
    host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(words));
    XLoom::GlobalLg()->Clear();
    XLoom::GlobalLg()->LoadWords(stream.get(), true);
}

QImage MakeDiscPicture(QSize size, const QColor& color) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // One pixel in from each edge: in a 48 by 32 picture the ellipse spans x 1 to 47 and y 1 to
    // 31, which leaves room for the smoothed rim and keeps the corners transparent.
    painter.drawEllipse(QRectF(0, 0, size.width(), size.height()).adjusted(1, 1, -1, -1));
    return picture;
}

// The box is handed to the caller, who has to free it.
XMedia::TXImagesBox* MakeImagesBox(const QString& name, const QList<PictureRecipe>& pictures) {
    auto* box = host::Construct<XMedia::TXImagesBox>();
    box->SetName(name);
    for (const PictureRecipe& picture : pictures) {
        XMedia::TXImageItem* item = box->Images()->AddItem();
        item->SetName(picture.Name);
        item->Data()->LoadFromPngImage(MakeDiscPicture(picture.Size, picture.Color));
    }
    return box;
}

QImage RenderPicture(QWidget* widget) {
    // Rendering lays out what waits for its first showing; the check looks at that.
    QImage picture = RenderWidget(widget);
    // An EXPECT, not an ASSERT: a fault fails the test, yet the picture is still returned and can
    // be saved for a look.
    EXPECT_TRUE(testing_support::LayoutIsClean(widget)) << widget->objectName().toStdString();
    return picture;
}

QImage RenderWidget(QWidget* widget) {
    // In the screen's own pixels, as the user sees the widget.
    const qreal ratio = widget->devicePixelRatioF();
    // A 120 by 30 widget at ratio 1.5 gives 180 by 45 pixels. With the ratio set on the picture,
    // the widget still paints in its own 120 by 30 coordinates.
    QImage picture((QSizeF(widget->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    widget->render(&picture);
    return picture;
}

QImage SideBySide(const QList<QImage>& pictures, const QStringList& labels) {
    constexpr int gap = 24, labelHeight = 28;
    int width = gap, height = 0;
    qreal ratio = 1;
    // Each column as wide as its picture or its whole label, whichever is wider.
    const QFontMetrics metrics(QGuiApplication::font());
    QList<int> columns;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QSize size = pictures[i].deviceIndependentSize().toSize();
        // value(i) gives an empty string when there are fewer labels than pictures, so the column
        // is then as wide as its picture.
        columns << std::max(size.width(), metrics.horizontalAdvance(labels.value(i)));
        width += columns.last() + gap;
        height = std::max(height, size.height());
        // The sheet takes the highest ratio among its pictures, so the sharpest one is not scaled
        // down.
        ratio = std::max(ratio, pictures[i].devicePixelRatio());
    }
    // Pictures start at y 40 (12 + 28), and the height is the tallest picture plus 76, which
    // leaves 36 below it.
    QImage sheet((QSizeF(width, height + labelHeight + 2 * gap) * ratio).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(QColor(0xD8, 0xDC, 0xE0));
    QPainter painter(&sheet);
    int x = gap;
    painter.setFont(QGuiApplication::font());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        painter.setPen(QColor(0x30, 0x30, 0x30));
        painter.drawText(QRect(x, gap / 2, columns[i], labelHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, labels.value(i));
        painter.drawImage(QPoint(x, gap / 2 + labelHeight), pictures[i]);
        x += columns[i] + gap;
    }
    return sheet;
}

QString ScreensFolder() {
    const QString folder = QStringLiteral(CORVELLO_SCREENS_DIR);
    // Without an application object the ratio counts as 1, which gives the plain folder.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    if (qFuzzyCompare(ratio, 1.0))
        return folder;
    // A ratio of 1.5 gives the subfolder "144ppi", so pictures from differently scaled screens do
    // not overwrite each other.
    return folder + QStringLiteral("/%1ppi").arg(qRound(96 * ratio));
}

QString SaveScreen(const QImage& picture, const QString& name) {
    const QString folder = ScreensFolder();
    if (!QDir().mkpath(folder))
        return QString();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return picture.save(path, "PNG") ? path : QString();
}

} // namespace ui_testing
