#pragma once
// The layout of the system's containers: the child controls are aligned in the order top,
// bottom, left, right, client (each group by its position), the remaining controls keep
// their distances to the edges their anchors name. The container's padding is kept free. A
// container that lays out right to left (Qt's layout direction) shows the whole arrangement
// mirrored: alLeft and akLeft hold the start of a line, as Qt's own layouts do.
#include <QLayout>
#include <QList>

namespace XLoom {

class TXAlignLayout : public QLayout {
public:
    // Installs itself as Parent's layout.
    explicit TXAlignLayout(QWidget* parent);
    ~TXAlignLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // Arranges the parent's controls in its current contents rectangle, at once.
    void Realign();

private:
    QList<QLayoutItem*> items_;
    bool aligning_ = false;
};

// The align layout of Widget, nullptr when it has another or none.
TXAlignLayout* AlignLayoutOf(const QWidget* widget);
// Arranges the controls inside Parent within Client (Parent's coordinates).
void AlignControls(QWidget* parent, const QRect& client);

} // namespace XLoom
