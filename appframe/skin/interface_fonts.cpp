/*
 * Builds ten interface fonts from the system's message and caption fonts and hands them out by
 * number. Callers count from 1 to 10, while the array is indexed from 0 to 9. Before start-up and
 * after shutdown a lookup gives a default font.
 */
#include "appframe/skin/interface_fonts.h"
#include "appframe/window/form_metrics.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <memory>

namespace XLoom {

namespace {

std::unique_ptr<TXInterfaceFonts> g_fonts;

// Point sizes where the font has one, else pixel sizes.
void AddToSize(QFont& font, int delta) {
    // pointSizeF() is -1 for a font sized in pixels, and the delta then counts pixels.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + delta);
    else if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() + delta);
}

void SetSize(QFont& font, int points) {
    font.setPointSize(points);
}

} // namespace

TXInterfaceFonts MakeInterfaceFonts(const TXFontFacts& facts) {
    TXInterfaceFonts fonts;
    for (int i = 0; i < 8; ++i)
        fonts[i].Font = facts.MessageFont;
    // The indices are one below the font numbers: from a 9 point message font, font 2 gets 8
    // points and font 6 gets 12.
    AddToSize(fonts[1].Font, -1);
    SetSize(fonts[2].Font, 10);
    fonts[3].Font.setBold(true);
    SetSize(fonts[4].Font, 10);
    fonts[4].Font.setBold(true);
    AddToSize(fonts[5].Font, 3);
    fonts[5].Color = clHotLight;
    fonts[6].Color = host::TColor(0xCC6600);
    fonts[7].Color = host::TColor(0xFF9933);
    fonts[7].Font.setUnderline(true);
    fonts[8].Font = facts.CaptionFont;
    fonts[9].Font = facts.CaptionFont;
    const QString calibri = QStringLiteral("Calibri");
    if (facts.WindowsVistaOrLater && fonts[0].Font.family().contains(QLatin1String("Segoe")) &&
        facts.InstalledFamilies.contains(calibri))
        fonts[9].Font.setFamily(calibri);
    return fonts;
}

TXFontFacts SystemFontFacts() {
    TXFontFacts facts;
    // The font database needs a GUI application; without one the facts keep their defaults.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        facts.MessageFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        facts.CaptionFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        facts.InstalledFamilies = QFontDatabase::families();
    }
    return facts;
}

const TXInterfaceFont& InterfaceFont(int number) {
    static const TXInterfaceFont fallback;
    if (!g_fonts || number < 1 || number > 10)
        return fallback;
    // The reference points into the current set, so it must not be kept past
    // ShutdownInterfaceFonts or another start-up, which replaces the set.
    return (*g_fonts)[number - 1];
}

const QFont& UIFont() {
    return InterfaceFont(1).Font;
}

void StartupInterfaceFonts() {
    g_fonts = std::make_unique<TXInterfaceFonts>(MakeInterfaceFonts(SystemFontFacts()));
}

void ShutdownInterfaceFonts() {
    g_fonts.reset();
}

} // namespace XLoom
