#pragma once
// The panel that lists applications and components as rows: title rows (a label) and check
// rows (a check box whose caption is a word-wrapped label beside it), each row tied to an
// object of the script. A required row's box cannot be unchecked. The rows are placed by
// LayoutComponentRows again whenever the panel's width changes, and the panel takes the
// height they need.
#include "setup/controls/labels.h"
#include "setup/controls/plain_controls.h"

#include <QList>
#include <QPointer>

namespace XInstall {

class TXComponentsPanel : public TXPanel {
    X_OBJECT(TXComponentsPanel, TXPanel)
public:
    void AddTitle(const QString& text, host::Object* object);
    void AddCheck(const QString& text, bool checked, host::Object* object);
    // A check row that stays checked.
    void AddRequired(const QString& text, host::Object* object);
    void Clear();
    // Lays the rows out at Width now and takes their height (a hidden panel would hear of
    // its new width only when it shows).
    void SetRowsWidth(int width);

    // Check rows are counted on their own, titles left out; a row out of range is unchecked
    // and has no object.
    int CheckCount() const { return int(checks_.size()); }
    bool IsChecked(int row) const;
    host::Object* CheckObject(int row) const;
    TXCheckBox* CheckBox(int row) const;
    TXLabel* CheckLabel(int row) const;
    QList<TXLabel*> TitleLabels() const;

    // After the user changed the box of a check row (not called for a required row); the
    // panel is the sender.
    host::Method<void(host::Object* sender, int row)> OnCheckChanged;

protected:
    using XLoom::TXSkinPanel::TXSkinPanel;
    // The rows stand on the page's background: no bevel, no caption.
    void AfterConstruction() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        QPointer<TXLabel> Label;
        QPointer<TXCheckBox> Box; // none for a title row
        host::Object* Object = nullptr;
    };
    TXLabel* addLabel(const QString& text, bool title);
    void addCheckRow(const QString& text, bool checked, bool required, host::Object* object);
    void boxClicked(TXCheckBox* box, bool required);
    // A click on a check row's label works its box.
    void labelClicked(host::Object* label);
    // Places the rows for the present width and takes their height.
    void arrange();

    QList<Row> rows_;
    QList<int> checks_; // the indices of the check rows in rows_
    bool arranging_ = false;
};

} // namespace XInstall
