#pragma once
// The word table of a language: pairs of a 32-bit text id and its stored value (the text in
// the program's digit code, two digits per UTF-8 byte), read from the lines "id=value" of a
// language's word stream. Lookups decode the value.
//
// The pairs live in an immutable table that a load replaces as a whole, so a lookup from
// another thread (the imaging thread writes log lines from texts) always sees either the old
// or the new table, never one half-built.
#include "host/stream.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <mutex>

namespace XLoom {

struct TXWordPair {
    quint32 Id = 0;
    QByteArray Value;
};

// The id of a word line's name: 1 to 8 hexadecimal digits, nothing else (no sign, no blanks).
// 0 when the name is not such a number (and for the name "0", which no line may use).
quint32 ParseWordId(const QByteArray& name);
// The lines of a word stream's bytes: a UTF-8, UTF-16LE or UTF-16BE byte order mark selects
// the encoding, otherwise UTF-8; lines end at CR LF, LF or CR.
QStringList WordStreamLines(const QByteArray& bytes);
// The pairs of the lines, in order; lines whose name is not an id are skipped.
QList<TXWordPair> ParseWordLines(const QByteArray& bytes);

// The stored value of a text, and the text of a stored value (bit 31 of Id clear: "#13#10"
// becomes CR LF).
QByteArray EncodeWordText(const QString& text);
QString DecodeWordValue(quint32 id, const QByteArray& value);

class TXW {
public:
    TXW();
    TXW(const TXW&) = delete;
    TXW& operator=(const TXW&) = delete;

    // Appends the pairs of the stream's lines (read from its position to its end). False
    // when the stream could not be read; then nothing is added.
    bool LoadFromStream(host::Stream* stream);
    bool LoadFromBytes(const QByteArray& bytes);
    // The text of Id; empty when there is no pair. Safe from any thread.
    QString GetText(quint32 id) const;
    bool GetText(quint32 id, QString& text) const;

    int Count() const;
    QList<TXWordPair> Pairs() const;
    void Clear();
    // This table becomes a copy of Source's pairs.
    void AssignFrom(const TXW& source);

private:
    struct Table {
        QList<TXWordPair> pairs;
        QHash<quint32, int> first; // the index of each id's first pair
    };
    std::shared_ptr<const Table> snapshot() const;
    void replace(std::shared_ptr<const Table> table);

    mutable std::mutex mutex_;
    std::shared_ptr<const Table> table_;
};

} // namespace XLoom
