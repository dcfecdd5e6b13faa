#pragma once
// The header strip of a wizard window: a background built from two skin pictures (one at the
// right edge, one repeated leftwards from it), the page caption (white shadowed text over the
// pictures, the window text colour without them) and a progress bar.
#include "appframe/controls/control_props.h"
#include "appframe/images/image_object.h"

#include <QImage>
#include <QWidget>

namespace XLoom {

class TXEffectLabel;
class TXProgressBar;

// The header background of Size: the top picture at the right edge and the tile picture
// repeated from its left edge to x = 0 (the leftmost tile may be cut), each drawn as wide as
// its own width scaled to PixelsPerInch and as high as the strip. With the top picture only,
// the rest is Color. A null image when both pictures are missing.
QImage BuildWizardHeaderBackground(QSize size, const XMedia::TXImageObject* tile,
                                   const XMedia::TXImageObject* top, const QColor& color,
                                   int pixelsPerInch);

// The pixel size a caption FullWidth wide at FullSize pixels is drawn at to take no more than
// Room: FullSize when it fits, else smaller in proportion, never below MinSize.
int FittedCaptionSize(int fullWidth, int room, int fullSize, int minSize);

// Aligned to the top of its window, across its width. A caption too long for the room
// before the top picture's drawing (the right third of the picture) is drawn smaller, so
// that it never runs over the pictures in a narrow window.
class TXWizTopPanel : public QWidget, public TXControlProps {
public:
    explicit TXWizTopPanel(QWidget* parent = nullptr);

    // Not owned; set by the window before the first resize.
    const XMedia::TXImageObject* TilePicture = nullptr;
    const XMedia::TXImageObject* TopPicture = nullptr;

    QString PageCaption() const;
    void SetPageCaption(const QString& value);
    bool ShowProgress() const;
    void SetShowProgress(bool value);
    // 0 to 1000.
    int Progress() const;
    void SetProgress(int value);
    // The header of a new page: a bar left over from the last page is emptied before the
    // caption changes, so that it never shows under the new one.
    void ShowPage(const QString& caption, bool showProgress);

    TXEffectLabel* SubLabel() const { return label_; }
    TXProgressBar* SubProgress() const { return progress_; }
    const QImage& Background() const { return background_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The bar from its place (or right of a longer caption) to the right edge.
    void placeProgress();
    void fitCaption();

    TXEffectLabel* label_ = nullptr;
    TXProgressBar* progress_ = nullptr;
    QImage background_;
};

} // namespace XLoom
