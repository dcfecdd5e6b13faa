#pragma once
// The ten interface fonts that forms, labels and frames share, made from the system's
// message and caption fonts.
#include "appframe/window/form_metrics.h"
#include "host/system_colors.h"

#include <QFont>
#include <QStringList>
#include <array>

namespace XLoom {

struct TXInterfaceFont {
    QFont Font;
    host::TColor Color = clWindowText;
};

// What the fonts are made from.
struct TXFontFacts {
    QFont MessageFont;
    QFont CaptionFont;
    // The caption font turns "Calibri" only on Windows Vista or later, with a "Segoe"
    // message font and "Calibri" installed: never on this system, but kept as a fact.
    bool WindowsVistaOrLater = false;
    QStringList InstalledFamilies;
};

using TXInterfaceFonts = std::array<TXInterfaceFont, 10>;

// The ten fonts, index 0 holding font 1.
TXInterfaceFonts MakeInterfaceFonts(const TXFontFacts& facts);
// The system's facts: Qt's general and title fonts (the application font when the system
// reports none).
TXFontFacts SystemFontFacts();

// Font Number (1 to 10) of the running program; the application font before start-up.
const TXInterfaceFont& InterfaceFont(int number);
// The program's user-interface font that every form takes: font 1.
const QFont& UIFont();
void StartupInterfaceFonts();
void ShutdownInterfaceFonts();

} // namespace XLoom
