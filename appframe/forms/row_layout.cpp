/*
 * Two pure calculations on rectangles for rows of controls. ArrangeButtonRow widens buttons for
 * their captions and then pushes neighbours along from each end, while ReadingOrder groups places
 * into lines and sorts them. Both work on indices into the list they are given, which stays
 * untouched.
 */
#include "appframe/forms/row_layout.h"

#include <algorithm>
#include <numeric>

namespace XLoom {

namespace {

bool AtRightEnd(const TXRowButton& button) {
    return (button.Anchors & akRight) && !(button.Anchors & akLeft);
}

} // namespace

QList<QRect> ArrangeButtonRow(const QList<TXRowButton>& buttons) {
    QList<QRect> places;
    for (const TXRowButton& button : buttons) {
        QRect place = button.Designed;
        if (button.Needed > place.width()) {
            // QRect::right is the last pixel inside: a right edge of 199 and a need of 100 give a
            // left edge of 100.
            if (AtRightEnd(button))
                place.setLeft(place.right() + 1 - button.Needed);
            else
                place.setWidth(button.Needed);
        }
        places << place;
    }
    // The buttons in designed order from each end: a left-end button never starts before its
    // left neighbour's end plus their designed gap, a right-end one never ends after its
    // right neighbour's start less theirs.
    QList<int> order(buttons.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return buttons[a].Designed.left() < buttons[b].Designed.left();
    });
    // Negative for controls designed on top of each other, which keeps them overlapped. If a
    // button at 0 to 79 with its neighbour at 90 grows to 100 wide, the gap of 10 puts the
    // neighbour at 110.
    const auto gapBetween = [&](int left, int right) {
        return buttons[right].Designed.left() - buttons[left].Designed.right() - 1;
    };
    int previous = -1;
    for (int i : order) {
        if (AtRightEnd(buttons[i]))
            continue;
        if (previous >= 0) {
            const int earliest = places[previous].right() + 1 + gapBetween(previous, i);
            if (places[i].left() < earliest)
                places[i].moveLeft(earliest);
        }
        previous = i;
    }
    int next = -1;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int i = *it;
        if (!AtRightEnd(buttons[i]))
            continue;
        if (next >= 0) {
            const int latest = places[next].left() - 1 - gapBetween(i, next);
            if (places[i].right() > latest)
                places[i].moveRight(latest);
        }
        next = i;
    }
    for (int i = 0; i < buttons.size(); ++i) {
        // Runs last, when the right end has its final places; with no right-end control beyond it
        // the panel keeps its width.
        if (!buttons[i].Fill)
            continue;
        for (int j : order)
            if (AtRightEnd(buttons[j]) &&
                buttons[j].Designed.left() > buttons[i].Designed.right()) {
                places[i].setRight(places[j].left() - 1 - gapBetween(i, j));
                break;
            }
    }
    return places;
}

QList<int> ReadingOrder(const QList<QRect>& places) {
    QList<int> byTop(places.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](int a, int b) { return places[a].top() < places[b].top(); });
    // Each place's line: the index of the place that opened it, in reading order.
    QList<int> line(places.size());
    int opener = -1;
    for (int i : byTop) {
        // A place from 0 to 19 has its centre at 9, so one starting at 8 joins its line and one at
        // 9 opens the next.
        if (opener < 0 || places[i].top() >= places[opener].center().y())
            opener = i;
        line[i] = opener;
    }
    QList<int> order = byTop;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Openers with equal tops are told apart by index, so that their lines do not mix.
        if (line[a] != line[b])
            return places[line[a]].top() < places[line[b]].top() ||
                   (places[line[a]].top() == places[line[b]].top() && line[a] < line[b]);
        return places[a].left() < places[b].left();
    });
    return order;
}

} // namespace XLoom
