#pragma once
// The one way a form, frame or page builds its client area: its controls as the rows of a
// table. A row names its control, says where it stands (designed at 96 dots per inch) or
// how it aligns, its anchors and its caption (a language text or a fixed text of the form).
// The builder makes and places each row in the container given and hands the control back
// typed: a form keeps the handles, never looks a control up by its name. It keeps the rows,
// so that the captions are set again when the language changes, the keyboard meets the
// controls in reading order, buttons widen where their captions need it, and tests walk the
// same rows the form was built from.
#include "appframe/controls/control_props.h"
#include "appframe/forms/row_layout.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/form_metrics.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace XLoom {

class TXButton;

// A plain Qt widget (an edit, a combo box, a plain text log, a list) standing in a form with
// the layout properties of the program's controls, so that the align layout places it by
// its anchors.
template <typename W> class TXPlainControl : public W, public TXControlProps {
public:
    explicit TXPlainControl(QWidget* parent) : W(parent), TXControlProps(this) {}
};

// The control a row of the kind T makes: T itself when it carries the layout properties,
// else the plain Qt widget T with them.
template <typename T>
using TXRowControl = std::conditional_t<std::is_base_of_v<TXControlProps, T>, T, TXPlainControl<T>>;

// A row's caption: a language text, a fixed text of the form, or none.
struct TXRowText {
    constexpr TXRowText() = default;
    constexpr TXRowText(uint32_t id) : Id(id) {}
    constexpr TXRowText(const char* fixed) : Fixed(fixed) {}
    bool IsEmpty() const { return !Id && !Fixed; }
    // The text in the current language.
    QString Text() const;

    uint32_t Id = 0;
    const char* Fixed = nullptr;
};

struct TXRow {
    const char* Name;
    QRect Place; // 96 dots per inch, in the parent; its size alone when aligned
    TXAlign Align = alNone;
    TXAnchors Anchors = akLeft | akTop;
    TXRowText Caption = {};
};

// A button's place as the forms design it: 75 x 23 unless the form gives another width.
constexpr QRect ButtonAt(int left, int top, int width = kButtonSize.width()) {
    return QRect(left, top, width, kButtonSize.height());
}

// The caption a control shows, and setting it, for every kind of control a row makes
// (labels, panels and group boxes, buttons, edits).
QString ControlCaption(const QWidget* control);
void SetControlCaption(QWidget* control, const QString& caption);

class TXControlRows;

// Buttons side by side in one container, each at its designed place and size until its
// caption needs more width (ArrangeButtonRow); Arrange runs again after captions change,
// at whatever size the container has by then. A row may also hold a control that is as
// wide as its content needs (a combo box, grown like a button), and a panel that fills the
// room between the row's two ends.
class TXButtonRow {
public:
    TXButton* Add(const TXRow& row);
    template <typename T> TXRowControl<T>* AddSizedToContent(const TXRow& row);
    template <typename T> TXRowControl<T>* AddFiller(const TXRow& row);
    void Arrange();
    QWidget* Container() const { return container_; }

private:
    friend class TXControlRows;
    TXButtonRow(TXControlRows* rows, QWidget* container);
    enum class Sizing { Caption, Content, Fill };
    void remember(QWidget* control, const TXRow& row, Sizing sizing);

    struct Entry {
        QPointer<QWidget> Control;
        QRect Designed; // screen pixels, in the container as it was built
        TXAnchors Anchors;
        Sizing How;
    };
    TXControlRows* rows_;
    QPointer<QWidget> container_;
    int builtWidth_ = 0;
    std::vector<Entry> entries_;
};

class TXControlRows {
public:
    // Rows made with Owner as owner: the form that frees them.
    explicit TXControlRows(host::Component* owner);
    ~TXControlRows();
    TXControlRows(const TXControlRows&) = delete;
    TXControlRows& operator=(const TXControlRows&) = delete;

    // Makes Row's control of the kind T inside Parent and places it; the control, typed. The
    // captions come with SetCaptions, once the form has made its special settings (a label
    // told not to size itself to its text keeps its designed box).
    template <typename T> TXRowControl<T>* Add(QWidget* parent, const TXRow& row) {
        auto* control = MakeControl<TXRowControl<T>>(owner_, parent, QString::fromLatin1(row.Name));
        place(parent, control, row);
        return control;
    }
    // A row of buttons in Container, filled through the row's Add.
    TXButtonRow* AddButtonRow(QWidget* container);

    struct TXBuiltRow {
        TXRow Row;
        QPointer<QWidget> Control;
        QPointer<QWidget> Parent;
    };
    // Every row made, in the order made.
    const std::vector<TXBuiltRow>& Built() const { return built_; }

    // Sets the caption of every row that has one, then arranges the button rows.
    void SetCaptions() const;
    // Arranges the button rows at their containers' present sizes.
    void ArrangeButtons() const;
    // The controls that take the keyboard, in reading order: the rows of each container by
    // their places (a container's rows where the container stands); for a control that takes
    // no focus itself, the widgets inside it in their own order (a list's views, the page a
    // panel holds).
    QList<QWidget*> TabChain() const;
    // The Tab key follows TabChain.
    void SetTabOrder() const;

private:
    void place(QWidget* parent, QWidget* control, const TXRow& row);
    void appendChain(const QWidget* container, QList<QWidget*>& chain) const;

    host::Component* owner_;
    std::vector<TXBuiltRow> built_;
    std::vector<std::unique_ptr<TXButtonRow>> buttonRows_;
};

// Puts the Tab key's order through Chain (widgets that take no focus are passed over).
void ChainTabOrder(const QList<QWidget*>& chain);

template <typename T> TXRowControl<T>* TXButtonRow::AddSizedToContent(const TXRow& row) {
    auto* control = rows_->Add<T>(container_, row);
    remember(control, row, Sizing::Content);
    return control;
}

template <typename T> TXRowControl<T>* TXButtonRow::AddFiller(const TXRow& row) {
    auto* control = rows_->Add<T>(container_, row);
    remember(control, row, Sizing::Fill);
    return control;
}

} // namespace XLoom
