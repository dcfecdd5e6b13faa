#pragma once
// The icon and small-icon presentation of the list model: sections under collapsible group
// titles, items in a grid of cells with their check box, picture and caption. Only the cells
// inside the viewport are painted, so pictures of rows off screen are never asked for.
#include "appframe/lists/list_items.h"
#include "appframe/lists/list_pictures.h"

#include <QAbstractScrollArea>

#include <functional>
#include <vector>

namespace XLoom {

class TXGroupedIconView : public QAbstractScrollArea {
public:
    enum class Mode { Icon, SmallIcon };

    TXGroupedIconView(TXListItems* model, QWidget* parent = nullptr);

    void SetMode(Mode mode);
    Mode GetMode() const { return mode_; }
    void SetImages(const TXImageList* large, const TXImageList* small);
    void SetPictures(TXItemPictureCache* pictures) { pictures_ = pictures; }

    TXListItem* Current() const;
    void SetCurrent(TXListItem* item);
    // No current item, without telling anyone (the list was emptied).
    void ForgetCurrent();
    std::function<void(TXListItem*)> OnCurrentChanged;
    // A double click on an item.
    std::function<void(TXListItem*)> OnActivated;

    // Where things are, in viewport coordinates (empty when not laid out or collapsed).
    QRect ItemRect(const TXListItem* item);
    QRect CheckRect(const TXListItem* item);
    QRect HeaderRect(int sectionIndex);
    TXListItem* ItemAt(const QPoint& point);
    void ScrollTo(const TXListItem* item);
    // The width the view needs to show Columns cells side by side, its frame and vertical
    // scroll bar included.
    int WidthForColumns(int columns) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Placed {
        int Top = 0;        // top of the header (content coordinates)
        int ItemsTop = 0;   // top of the first row
        int Rows = 0;       // 0 while collapsed
        bool Header = true; // the untitled section has no title
    };
    void invalidate();
    void ensureLayout();
    QSize cellSize() const;
    QSize pictureSize() const;
    int headerHeight() const;
    // Rect of cell Index of section S in content coordinates.
    QRect cellRect(size_t s, int index) const;
    QRect checkRectIn(const QRect& cell) const;
    QRect pictureRectIn(const QRect& cell) const;
    QRect textRectIn(const QRect& cell) const;
    bool locate(const TXListItem* item, size_t& section, int& index);
    // The item Step places away in reading order (a row is Columns places); the next or
    // previous open section when the step leaves this one.
    TXListItem* neighbour(const TXListItem* item, int step);
    void paintHeader(QPainter& painter, size_t s, const QRect& rect);
    void paintItem(QPainter& painter, const TXListItem& item, const QRect& cell);
    // The platform's focus frame around the current item's cell while the view has the
    // keyboard.
    void paintFocus(QPainter& painter, const QRect& cell);
    QPixmap pictureOf(const TXListItem& item);

    TXListItems* model_;
    Mode mode_ = Mode::Icon;
    const TXImageList* large_ = nullptr;
    const TXImageList* small_ = nullptr;
    TXItemPictureCache* pictures_ = nullptr;
    int current_ = -1; // insertion index
    bool dirty_ = true;
    bool layoutPosted_ = false;
    int columns_ = 1;
    int contentHeight_ = 0;
    std::vector<Placed> placed_;
};

// Up to two lines of Text within Width, broken between words of a file name (at a blank
// first, else at an underscore, hyphen or dot); the second line, or a name without a
// break, elided.
QStringList WrapCaption(const QString& text, const QFontMetrics& metrics, int width);

} // namespace XLoom
