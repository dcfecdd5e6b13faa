#pragma once
// A page frame's controls as the rows of a table: the control's kind and name, the control
// it stands in, where it stands (designed at 96 dots per inch) or how it aligns, its anchors
// and its caption (a language text, or a fixed text of the page). One routine makes and
// places the rows in order, one sets their captions; the frames add the special settings of
// their controls after the table, and tests walk the same rows.
#include "appframe/controls/control_props.h"
#include "appframe/window/control_maker.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <span>

namespace host {
class Component;
}

namespace XQV {

using TXRowMaker = QWidget* (*)(host::Component* owner, QWidget* parent, const QString& name);

// The maker of a row of controls of the kind T.
template <typename T>
inline constexpr TXRowMaker RowOf =
    [](host::Component* owner, QWidget* parent, const QString& name) -> QWidget* {
    return XLoom::MakeControl<T>(owner, parent, name);
};

struct TXPageRow {
    TXRowMaker Make;
    const char* Name;
    const char* Parent = nullptr; // the name of an earlier row; nullptr: the frame
    QRect Place;                  // 96 dots per inch, in the parent; its height alone when aligned
    XLoom::TXAlign Align = XLoom::alNone;
    XLoom::TXAnchors Anchors = XLoom::akLeft | XLoom::akTop;
    uint32_t TextId = 0;           // the caption's language text; 0: none
    const char* Caption = nullptr; // a fixed caption of the page
};

// Makes and places the rows in Frame, in order; RowControl finds each by its name.
void BuildPageRows(host::Component* owner, QWidget* frame, std::span<const TXPageRow> rows);
// The control of the row named Name, when it is a T (our controls carry no Qt meta-object of
// their own, so Qt's typed lookups cannot tell them apart).
template <typename T> T* RowControl(const QWidget* frame, const char* name) {
    return dynamic_cast<T*>(frame->findChild<QWidget*>(QString::fromLatin1(name)));
}
// Sets the caption of every row with a language text or a fixed caption.
void SetPageRowCaptions(const QWidget* frame, std::span<const TXPageRow> rows);
// The caption a control shows, and setting it, for every kind of control a row can make.
QString ControlCaption(const QWidget* control);
void SetControlCaption(QWidget* control, const QString& caption);

} // namespace XQV
