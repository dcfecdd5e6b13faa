#pragma once
// The column widths of a list's report view. Each column has its own width (as it was made,
// or as the user dragged it) and a minimum: what its caption needs in the header, with room
// for the sort arrow, and what the widest of its sample texts needs in a cell, in the view's
// font and with the cell's margins as the style lays them out. The last column also takes
// the room the others leave in a wider view, and gives it back when the view narrows.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class QTreeView;

namespace XLoom {

// The widths the columns show: each column's own width or its minimum, whichever is larger,
// and the last one at least the room (the view's width) the others leave.
std::vector<int> FittedColumnWidths(const std::vector<int>& own, const std::vector<int>& minimum,
                                    int room);

class TXReportColumns : public QObject {
public:
    // Watches View (which owns the columns) and its viewport.
    explicit TXReportColumns(QTreeView* view);

    void Add(int width);
    int Count() const { return static_cast<int>(own_.size()); }
    // The column's width without the room the last one takes: its own width, at least its
    // minimum; 0 for a column not there.
    int Width(int column) const;
    // Texts that the column's cells must show whole (cells of text alone, without an icon
    // or a check box); measured at once.
    void SetSamples(int column, const QStringList& samples);
    // The minimums measured again (a caption changed), then the columns fitted.
    void Measure();
    // The header's sections set to the fitted widths.
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int captionNeeds(int column) const;
    int samplesNeed(int column) const;
    void sectionResized(int column, int size);

    QTreeView* view_;
    // The viewport as it was when the filter was installed: events are told apart by it,
    // since a view that is being destroyed (its scroll area part already gone) still sends
    // events here and may not be asked for its viewport.
    QPointer<QWidget> viewport_;
    std::vector<int> own_;
    std::vector<int> minimum_;
    std::vector<QStringList> samples_;
    bool fitting_ = false;
};

} // namespace XLoom
