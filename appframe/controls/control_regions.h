#pragma once
// The window region of a skinned form, built from the controls it shows, and the region of a
// frame's border strips.
#include <QRegion>

class QWidget;

namespace XLoom {

class TXBorders;
class TXSkinData;

// A frame inside a form: it enters the region whole (with rounded corners) when FullRegion
// says so, else by the controls it shows.
class IXRegionFrame {
public:
    virtual bool FullRegion() const { return false; }

protected:
    ~IXRegionFrame() = default;
};

// A control that brings its own skin data, which gives the control's region.
class IXSkinDataHolder {
public:
    virtual TXSkinData* ControlSkinData() const = 0;

protected:
    ~IXSkinDataHolder() = default;
};

// The rectangle one pixel wider and higher than Bounds, its corners rounded by S(3).
QRegion RoundedBoundsRegion(const QRect& bounds);
// The union of the regions of Control's visible children, in Control's coordinates, or in
// its parent's when Offset is set.
QRegion BuildControlRegion(QWidget* control, bool rounded, bool offset);
// The union of the four border strips of a Width x Height area.
QRegion BorderRegion(const TXBorders& borders, int width, int height);

} // namespace XLoom
