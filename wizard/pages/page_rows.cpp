/*
 * Builds a page's controls from a table of rows and later finds them again by object name to set
 * their texts. BuildPageRows goes through the table once, in order; SetPageRowCaptions can be run
 * again whenever the language changes. ControlCaption and SetControlCaption hide the differences
 * between the kinds of control.
 */
#include "wizard/pages/page_rows.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/language/language.h"
#include "appframe/window/form_metrics.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace XQV {

using namespace XLoom;

void BuildPageRows(host::Component* owner, QWidget* frame, std::span<const TXPageRow> rows) {
    for (const TXPageRow& row : rows) {
        QWidget* parent = frame;
        // The parent is looked up among the controls made so far, so its row must come before
        // those of its children.
        if (row.Parent)
            parent = frame->findChild<QWidget*>(QString::fromLatin1(row.Parent));
        Q_ASSERT(parent);
        // The controls of a container keep their anchors and alignment through its layout.
        if (!parent->layout())
            new TXAlignLayout(parent);
        QWidget* control = row.Make(owner, parent, QString::fromLatin1(row.Name));
        TXControlProps* props = ControlPropsOf(control);
        // A control without these properties gets a plain scaled rectangle, and the row's
        // alignment and anchors do not apply to it.
        if (!props) {
            control->setGeometry(Scaled(row.Place));
            continue;
        }
        // For an aligned control just the size is set; its position comes from the alignment.
        if (row.Align != alNone) {
            control->resize(Scaled(row.Place.size()));
            props->SetAlign(row.Align);
            continue;
        }
        props->SetBounds(Scaled(row.Place));
        props->SetAnchors(row.Anchors);
    }
}

void SetPageRowCaptions(const QWidget* frame, std::span<const TXPageRow> rows) {
    for (const TXPageRow& row : rows) {
        // Rows with neither a text id nor a caption keep what they show; with both, the text id
        // wins.
        if (!row.TextId && !row.Caption)
            continue;
        QWidget* control = frame->findChild<QWidget*>(QString::fromLatin1(row.Name));
        if (control)
            SetControlCaption(control,
                              row.TextId ? LgText(row.TextId) : QString::fromUtf8(row.Caption));
    }
}

// Other kinds of control give an empty string. SetControlCaption tests the same kinds in the same
// order and leaves others untouched, so a new kind belongs in both.
QString ControlCaption(const QWidget* control) {
    if (auto* label = dynamic_cast<const TXCustomLabel*>(control))
        return label->Caption();
    if (auto* container = dynamic_cast<const TXSkinnedContainer*>(control))
        return container->Caption();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return QString();
}

void SetControlCaption(QWidget* control, const QString& caption) {
    if (auto* label = dynamic_cast<TXCustomLabel*>(control))
        label->SetCaption(caption);
    else if (auto* container = dynamic_cast<TXSkinnedContainer*>(control))
        container->SetCaption(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(caption);
}

} // namespace XQV
