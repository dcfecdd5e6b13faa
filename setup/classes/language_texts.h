#pragma once
// The installer's language texts. Every user-visible text of the installer is looked up by
// a key of twelve lower-case letters beginning with "y" (the second letter tells the kind:
// "c" captions, "t" texts, "m" messages, "w" words, "f" file filters); the key "LangID"
// holds the language's id. Values are stored in the program's digit code (base 36, two
// digits a byte of UTF-8) and decoded at lookup; "#13#10" in a decoded value is a line
// break.
#include "setup/classes/x_classes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace XInstall {

// A stored value decoded; and the reverse, for the tools that write languages.
QString DecodeLgValue(const QByteArray& stored);
QByteArray EncodeLgValue(const QString& text);

// The text table: "name=value" lines kept sorted with A-Z folded, a line equal to one
// already there (ignoring case) kept once.
class TXW {
public:
    const QStringList& Lines() const { return lines_; }
    int Count() const { return int(lines_.size()); }
    void Clear();
    // Adds the lines of a text stream (CR LF, LF or CR; empty lines skipped).
    void AddText(const QByteArray& text);
    void AddLine(const QString& line);
    // The stored value of the first line with that name (ignoring case); False when none.
    bool FindValue(const QString& name, QString& value) const;

private:
    QStringList lines_;
};

// The installer's language: the text table and the binary items (TXB) of the container.
class TXLg {
public:
    using Listener = std::function<void()>;

    TXLg();
    ~TXLg();
    TXLg(const TXLg&) = delete;
    TXLg& operator=(const TXLg&) = delete;

    TXW& Words() { return words_; }
    XCore::TXCollection<XCore::TXStreamItem>* Binaries() const { return binaries_; }

    // The decoded text of Name; empty when the name is absent.
    QString Text(const QString& name) const;
    // The "LangID" entry as a number; -1 when absent or not a number.
    int32_t LgID() const;
    // Adds the lines of a text stream, then tells the listeners.
    void LoadText(const QByteArray& text);
    // Empties the table and the binary items, then tells the listeners.
    void Clear();

    // Listeners are called whenever the texts change, unless notification is paused; a
    // listener added with an owner is removed with RemoveListeners(owner).
    void AddListener(const void* owner, Listener listener);
    void RemoveListeners(const void* owner);
    void PauseNotify() { ++paused_; }
    // Ends a pause; the listeners are told when the last pause ends.
    void ResumeNotify();
    void Notify();

private:
    struct Entry {
        const void* Owner;
        int Id;
        Listener Call;
    };
    TXW words_;
    XCore::TXCollection<XCore::TXStreamItem>* binaries_;
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    int paused_ = 0;
};

// The installer's language (made on first use).
TXLg& GlobalLg();

// Calls Listener whenever the installer's texts change, for as long as it lives.
class TXLgSubscription {
public:
    explicit TXLgSubscription(TXLg::Listener listener) {
        GlobalLg().AddListener(this, std::move(listener));
    }
    ~TXLgSubscription() { GlobalLg().RemoveListeners(this); }
    TXLgSubscription(const TXLgSubscription&) = delete;
    TXLgSubscription& operator=(const TXLgSubscription&) = delete;
};
// GlobalLg().Text(Name).
QString LgText(const QString& name);

} // namespace XInstall
