#pragma once
// How skinned buttons and check boxes are drawn through the style services of their own
// skin: the draw state of each kind of control, and the painting of a push button (icon,
// split drop-down zone) and of a check box or radio button (box, caption, focus frame).
#include <QIcon>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace XLoom {

class TXStyleServices;

// The push-button element, by the first that applies: pressed, hot (mouse inside),
// defaulted (focused), normal (enabled), disabled.
enum class TXPushElement { Pressed, Hot, Defaulted, Normal, Disabled };
TXPushElement PushButtonElement(bool enabled, bool pressed, bool hot, bool focused);

enum class TXCheckKind { CheckBox, RadioButton };
// DontCare: the element of a state the control does not know (a grayed radio button).
enum class TXCheckMark { Unchecked, Checked, Mixed, DontCare };
enum class TXCheckPhase { Normal, Hot, Pressed, Disabled };
struct TXCheckElement {
    TXCheckMark Mark = TXCheckMark::Unchecked;
    TXCheckPhase Phase = TXCheckPhase::Normal;
    bool operator==(const TXCheckElement&) const = default;
};
// Disabled, else pressed with the mouse inside, else hot with the mouse inside, else normal;
// of the mark the state gives.
TXCheckElement CheckButtonElement(TXCheckKind kind, Qt::CheckState state, bool enabled,
                                  bool pressed, bool mouseInside);

// The width of the drop-down zone of a split button, at its right edge.
inline constexpr int kSplitZoneWidth = 15;

struct TXPushButtonLook {
    QString Text;
    QIcon Icon;
    QSize IconSize;
    bool WordWrap = false;
    bool Split = false;
    bool DropDownOpen = false;
    bool CommandLink = false;
    // A command link's note, drawn small and wrapped under its title.
    QString Note;
};

// Where a command link without an icon draws its arrow glyph.
inline constexpr QRect kCommandLinkGlyphRect{3, 10, 32, 32};
// A command link's title and note, in points.
inline constexpr int kCommandLinkTitlePoints = 12;
inline constexpr int kCommandLinkNotePoints = 8;

// The size a command link asks for with that title, note and icon.
QSize CommandLinkSizeHint(const QFont& font, const QString& title, const QString& note,
                          QSize iconSize);

// Draws Button's element and content through Services.
void PaintPushButton(QPainter& painter, const QWidget* button, const TXStyleServices& services,
                     TXPushElement element, const TXPushButtonLook& look);

// The side of a check box and the gap between it and the caption.
inline constexpr int kCheckBoxSide = 13;
inline constexpr int kCheckBoxGap = 5;

struct TXCheckButtonLook {
    QString Text;
    // The box stands right (also for right-to-left reading).
    bool RightButton = false;
    bool Focused = false;
};

// Where a check box's caption goes in a control of that size: measured in the width left
// by the box, then placed after the box, before a right box (right-to-left reading) or at
// the left (right box by choice), and centred vertically.
QRect CheckCaptionRect(const QFontMetrics& metrics, const QString& text, QSize control,
                       bool boxOnRight, bool rightToLeft);

void PaintCheckButton(QPainter& painter, const QWidget* control, const TXStyleServices& services,
                      TXCheckKind kind, const TXCheckElement& element,
                      const TXCheckButtonLook& look);

} // namespace XLoom
