#pragma once
// Text filers: a stream is one UTF-8 text, parsed by the descendant's text form; writing
// concatenates the texts of the groups.
#include "core/filers/filer.h"

namespace XCore {

class TXTextFilerGroup : public TXFilerGroup {
    X_OBJECT(TXTextFilerGroup, TXFilerGroup)
public:
    // BeginWriteGroup; with WriteOption 1 the object's text (WriteObject); then, for a bound
    // collection, each item's text (BeginWriteItem, WriteItem) in order. A bound object list
    // is left to descendants. Raises when a hook answers False.
    QByteArray WriteGroupText(TXProgress* progress) override;

protected:
    TXTextFilerGroup() = default;
};

class TXTextFiler : public TXFiler {
    X_OBJECT(TXTextFiler, TXFiler)
public:
    // The rest of the stream as UTF-8 text, parsed with the first (or second) text form.
    bool ReadStream(host::Stream* stream, TXProgress* progress) override;
    bool ReadStream2(host::Stream* stream, TXProgress* progress) override;
    // Writes the bytes of SaveGroupsText.
    bool WriteStream(host::Stream* stream, TXProgress* progress) override;

    // The text forms; this class has none and fails (44). Descendants parse.
    virtual bool ParseText(const QByteArray& text, TXProgress* progress);
    virtual bool ParseText2(const QByteArray& text, TXProgress* progress);
    // The group texts of all groups in list order, one progress step each.
    virtual QByteArray SaveGroupsText(TXProgress* progress);

    // Reads a text by ReadMode, as LoadFromStream does with a stream.
    bool LoadByMode(const QString& text, TXProgress* progress = nullptr, uint8_t raise = 0);
    bool LoadByModeRaw(const QByteArray& bytes, TXProgress* progress = nullptr, uint8_t raise = 0);

protected:
    TXTextFiler() = default;

private:
    bool readAll(host::Stream* stream, bool secondForm, TXProgress* progress);
};

} // namespace XCore
