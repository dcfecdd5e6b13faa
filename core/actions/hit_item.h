#pragma once
// Hit items: a region of a skin or an entry of a news list that stands for an action (a
// window area, running a program, writing a mail, opening a web page, ...), with the mouse
// cursor shown over it.
//
// A hit collection is trusted or not. Items of a collection that is not trusted (every
// collection filled from downloaded data) may only open http and https addresses and write
// mails: they never run a program and their texts never expand path macros. Items of a
// trusted collection (the program's own skins) may run a program, with its arguments as an
// argument list, never through a shell. Items outside any collection are not trusted.
#include "core/base/collection.h"
#include "core/base/collection_item.h"
#include "core/base/hit_type.h"
#include "host/property_info.h"

#include <functional>

namespace XCore {

// The cursor that setting Hit gives an item (0 default, 4 move, 5 pointing hand, -6 to -9
// the sizing cursors).
int16_t HitTypeCursor(TXHitType hit);

class TXHitItem;

// What a hit item starts; tests replace it.
struct TXHitLauncher {
    // Starts Program with Args as separate arguments.
    std::function<bool(const QString& program, const QStringList& args)> RunProgram;
    // Opens an address ("https://...", "mailto:...") or a document with its program.
    std::function<bool(const QString& target)> Open;
};
// Members left empty take the desktop's: the program started detached, the target opened
// through the system object.
void SetHitLauncher(const TXHitLauncher& launcher);

class TXHitCollection : public TXCollection<TXHitItem> {
    X_OBJECT(TXHitCollection, TXCustomCollection)
public:
    explicit TXHitCollection(host::Persistent* owner = nullptr, bool trusted = false);
    TXHitCollection(host::Persistent* owner, const host::MetaClass& itemClass, bool trusted);

    bool Trusted() const { return trusted_; }
    void SetTrusted(bool value) { trusted_ = value; }

    // May handle an item before it runs (True: handled, nothing else happens).
    virtual bool TryExecute(TXHitItem* /*item*/) { return false; }
    // Told about an item that nothing handled.
    virtual void NotHandled(TXHitItem* /*item*/) {}

private:
    bool trusted_;
};

class TXHitItem : public TXCollectionItem {
    X_OBJECT(TXHitItem, TXCollectionItem)
public:
    static void DescribeProperties(host::PropertyList& list);

    QString Name() const { return GetDisplayName(); }
    void SetName(const QString& value) { SetDisplayName(value); }
    TXHitType Hit() const { return hit_; }
    // Sets the cursor of the kind as well.
    void SetHit(TXHitType value);
    int32_t Cursor() const { return cursor_; }
    void SetCursor(int32_t value) { cursor_ = int16_t(value); }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& value) { caption_ = value; }
    const QString& Command() const { return command_; }
    void SetCommand(const QString& value) { command_ = value; }
    // The program's arguments, the mail address or the web address.
    const QString& Args() const { return args_; }
    void SetArgs(const QString& value) { args_ = value; }
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& value) { hint_ = value; }

    TXHitCollection* HitCollection() const;
    bool Trusted() const;

    // The collection's TryExecute first; else by kind: xhtExe runs Command (trusted items
    // only), xhtMail writes a mail to Args, xhtWeb opens Args. When none of these applies,
    // the collection's NotHandled. True when the item was handled.
    bool Execute();
    // Execute, and when the item was not handled, Handler(Data, item).
    using Handler = std::function<void(void* data, TXHitItem* item)>;
    bool ExecuteOr(const Handler& handler, void* data);

protected:
    TXHitItem() = default;
    // From another hit item: Hit, Cursor, Caption, Command, Args and Hint, then the name.
    bool AssignFrom(host::Persistent* source) override;

private:
    // Handled by kind: nullopt when the kind or the item's texts give nothing to do.
    std::optional<bool> executeKind();

    TXHitType hit_ = xhtNone;
    int16_t cursor_ = 0;
    QString caption_, command_, args_, hint_;
};

} // namespace XCore
