#pragma once
// The layout check that every picture test runs on the form or frame it renders:
// - no two visible sibling widgets overlap unless one contains the other;
// - no caption is cut: its text fits its rectangle at 96 and at 120 dots per inch (the font
//   and the rectangle scaled from the resolution the form was built at);
// - no combo box cuts its text: the entry it shows fits its edit field, and so does every
//   other entry, unless the box widens its open list, where the entries must fit that list;
// - no list cuts a column header or a cell: every shown section is as wide as its caption
//   needs, every cell's text fits the room the style gives it, and no section reaches past
//   the list's right edge unless the list's horizontal scroll bar shows and reaches the
//   column's end;
// - nothing lies outside its form's client area (the contents rectangle inside a painted
//   frame), and no control lies outside the container it stands in.
// The insides of Qt's composite widgets (scroll areas, spin and combo boxes, line edits) are
// theirs to arrange and are not looked into (a combo box's texts aside).
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

class QWidget;

namespace testing_support {

// What the check needs to judge a caption: its text (with "&" marking a mnemonic), the font
// it is drawn in, the rectangle it must fit (widget coordinates), whether it wraps, and
// whether the control sizes itself to its text (it is measured again at any resolution, so
// only the resolution it was built at is checked).
struct CaptionFacts {
    QString Text;
    QFont Font;
    QRect Box;
    bool WordWrap = false;
    bool SizesToText = false;
};

// Reads the caption of a widget it knows, else nothing. Each test binary adds readers for
// the controls of its own layer; QLabel, the push, check and radio buttons and QGroupBox are
// known already.
using CaptionReader = std::function<std::optional<CaptionFacts>(const QWidget&)>;
void AddCaptionReader(CaptionReader reader);

// The faults of Form's layout in words (widget names and rectangles); empty when clean.
// BuiltAtPpi is the resolution the form was built at (0: the screen resolution in force).
QStringList LayoutFaults(const QWidget* form, int builtAtPpi = 0);
// For assertions: EXPECT_TRUE(LayoutIsClean(form)).
::testing::AssertionResult LayoutIsClean(const QWidget* form, int builtAtPpi = 0);

// Whether Facts fit at Scale (the font's size and the box scaled by it, the box rounded as
// the program scales its lengths).
bool CaptionFits(const CaptionFacts& facts, double scale);

} // namespace testing_support
