#pragma once
// The content of the news window: the box of news panels, filling the frame but for a
// margin, with one panel per entry across the box's width and the links under the text.
#include "appframe/forms/custom_frame.h"

namespace XLoom {

class TXINetTocPanelsBox;

class TXNetTocFre : public TXCustomFrame {
    X_OBJECT(TXNetTocFre, TXCustomFrame)
public:
    TXINetTocPanelsBox* TocBox() const { return tocBox_; }

protected:
    explicit TXNetTocFre(host::Component* owner = nullptr, QWidget* parent = nullptr)
        : TXCustomFrame(owner, parent) {}
    void InitializeFrame() override;

private:
    TXINetTocPanelsBox* tocBox_ = nullptr;
};

} // namespace XLoom
