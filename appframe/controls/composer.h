#pragma once
// Short runs of text and links laid out as a flow of small controls inside a container:
// items go left to right on the current line, line breaks move down by set gaps, and at the
// end the container's client height fits the text. Compose methods, held by name in a
// table, feed a composer with the text of a page.
#include "appframe/controls/control_props.h"
#include "core/base/component.h"
#include "core/base/lite_list.h"

#include <QFont>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace XLoom {

class IXComposer;

// Makes one control of a layout at Pos and moves Pos past it.
class IXComposableControlFactory {
public:
    virtual QWidget* CreateControl(IXComposer& composer, const QString& skin,
                                   QPoint& pos) const = 0;

protected:
    ~IXComposableControlFactory() = default;
};

// Content that writes itself into a composer.
class IXComposable {
public:
    virtual void Compose(IXComposer& composer) = 0;

protected:
    ~IXComposable() = default;
};

// Every method but the last three returns the composer, so calls chain.
class IXComposer {
public:
    // Frees the controls composed so far; the pen returns to the start point.
    virtual IXComposer& Reset() = 0;
    // The skin of every control made from now on.
    virtual IXComposer& SetSkin(const QString& name) = 0;
    virtual IXComposer& Add(const IXComposableControlFactory& item) = 0;
    virtual IXComposer& NewLine() = 0;          // down S(15)
    virtual IXComposer& NewLineBy(int gap) = 0; // down Gap, not scaled
    virtual IXComposer& NewLineTight() = 0;     // down S(1)
    virtual IXComposer& NewLineSmall() = 0;     // down S(5)
    virtual IXComposer& NewLineMedium() = 0;    // down S(8)
    virtual IXComposer& NewLineLarge() = 0;     // down S(20)
    // Fits the height of the container (or of the first container around it that is not
    // aligned to the client area) to the text.
    virtual IXComposer& EndCompose() = 0;
    virtual QWidget* GetParent() const = 0;
    virtual bool IsScaled() const = 0;
    // The right edge of the widest line (the start included); 0 before any item.
    virtual int GetMaxWidth() const = 0;

protected:
    ~IXComposer() = default;
};

using TXComposeMethod = std::function<void(IXComposer&)>;

// Compose methods by name, as a skin's data holds them: names compare exactly (case
// included); of two with one name the first added is found (GetValue); an unknown name gives
// an empty method.
class TXComposeMethods : public XCore::TXLitePairs<QString, TXComposeMethod> {};

class TXComposer : public XCore::TXComponent, public IXComposer {
    X_OBJECT(TXComposer, XCore::TXComponent)
public:
    ~TXComposer() override;

    // Frees the previous layout and starts a new one in Parent at StartPoint (not scaled);
    // Scaled 1 scales the gaps below the pen. Returns whether it is scaled.
    bool BeginCompose(QWidget* parent, QPoint startPoint, uint8_t scaled);

    IXComposer& Reset() override;
    IXComposer& SetSkin(const QString& name) override;
    IXComposer& Add(const IXComposableControlFactory& item) override;
    IXComposer& NewLine() override;
    IXComposer& NewLineBy(int gap) override;
    IXComposer& NewLineTight() override;
    IXComposer& NewLineSmall() override;
    IXComposer& NewLineMedium() override;
    IXComposer& NewLineLarge() override;
    IXComposer& EndCompose() override;
    QWidget* GetParent() const override { return parent_.data(); }
    bool IsScaled() const override { return scaled_; }
    int GetMaxWidth() const override { return maxWidth_; }

    const QString& Skin() const { return skin_; }
    QPoint Pen() const { return pen_; }
    // The controls composed so far that still stand.
    QList<QWidget*> Controls() const;

protected:
    // The owner is the container when it is a widget.
    explicit TXComposer(host::Component* owner = nullptr);

private:
    void freeControls();
    IXComposer& lineBreak(int gap);

    QString skin_;
    QPointer<QWidget> parent_;
    bool scaled_ = false;
    // The composer owns them; the container (their Qt parent) may have freed them first.
    QList<QPointer<QWidget>> controls_;
    QPoint start_, pen_;
    int maxWidth_ = 0;
};

// An item of a layout: its control is made only when the composer has a container.
class TXComposableControl : public IXComposableControlFactory {
public:
    virtual ~TXComposableControl() = default;
    QWidget* CreateControl(IXComposer& composer, const QString& skin, QPoint& pos) const override;

protected:
    virtual QWidget* CreateItemControl(IXComposer& composer, QWidget* parent, const QString& skin,
                                       QPoint& pos) const = 0;
};

// A piece of text, in the container's font or in Font (not owned).
class TXComposableLabel : public TXComposableControl {
public:
    explicit TXComposableLabel(const QString& text) : text_(text) {}
    static TXComposableLabel CreateWithFont(const QString& text, const QFont& font);

protected:
    QWidget* CreateItemControl(IXComposer& composer, QWidget* parent, const QString& skin,
                               QPoint& pos) const override;

private:
    QString text_;
    std::optional<QFont> font_;
};

// A link: it raises the action Command when clicked, or opens URL.
class TXComposableLinkLabel : public TXComposableControl {
public:
    TXComposableLinkLabel(const QString& text, int command) : text_(text), command_(command) {}
    static TXComposableLinkLabel CreateWithURL(const QString& text, const QString& url);

protected:
    QWidget* CreateItemControl(IXComposer& composer, QWidget* parent, const QString& skin,
                               QPoint& pos) const override;

private:
    QString text_;
    int command_ = 0;
    QString url_;
};

} // namespace XLoom
