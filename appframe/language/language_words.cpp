/*
 * Turns the bytes of a word stream into id and value pairs and answers lookups with the decoded
 * text. Bytes are split into lines and lines into pairs, and the pairs are appended to a copy of
 * the current table, which then takes the old one's place. The mutex guards only the pointer to
 * the table; a reader takes its own reference and searches and decodes outside the lock. Values
 * stay encoded in the table, so a damaged one shows up at lookup and not at load.
 */
#include "appframe/language/language_words.h"

#include "host/hex_digit.h"

#include "core/text/radix_codec.h"

#include <QStringDecoder>

namespace XLoom {

namespace {

constexpr int kWordBase = 36;

} // namespace

// The limit of eight digits keeps the shifts inside 32 bits. "1F" gives 1, then 1 * 16 + 15 = 31.
quint32 ParseWordId(const QByteArray& name) {
    if (name.isEmpty() || name.size() > 8)
        return 0;
    quint32 id = 0;
    for (char c : name) {
        const int d = host::HexDigitValue(c);
        if (d < 0)
            return 0;
        id = (id << 4) | quint32(d);
    }
    return id;
}

QStringList WordStreamLines(const QByteArray& bytes) {
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        text = decoder.decode(bytes.mid(2));
    } else {
        text = QString::fromUtf8(bytes);
    }
    // CR LF goes first; otherwise the CR step would turn each pair into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A closing line break leaves one empty piece after it, which is no line: "1=a" with a line
    // feed splits into "1=a" and "". Empty input ends up as no lines the same way.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<TXWordPair> ParseWordLines(const QByteArray& bytes) {
    QList<TXWordPair> pairs;
    for (const QString& line : WordStreamLines(bytes)) {
        // The first '=' divides the line, so a value may contain more of them.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const quint32 id = ParseWordId(line.left(eq).toLatin1());
        if (id == 0)
            continue;
        pairs.append({id, line.mid(eq + 1).toUtf8()});
    }
    return pairs;
}

QByteArray EncodeWordText(const QString& text) {
    return XCore::EncodeRadixA(text.toUtf8(), kWordBase);
}

QString DecodeWordValue(quint32 id, const QByteArray& value) {
    if (value.isEmpty())
        return {};
    // Invalid UTF-8 (a damaged value) becomes replacement characters.
    QString text = QString::fromUtf8(XCore::DecodeRadixA(value, kWordBase));
    if (!(id & 0x80000000u))
        text.replace(QStringLiteral("#13#10"), QStringLiteral("\r\n"));
    return text;
}

TXW::TXW() : table_(std::make_shared<const Table>()) {}

std::shared_ptr<const TXW::Table> TXW::snapshot() const {
    std::lock_guard lock(mutex_);
    return table_;
}

void TXW::replace(std::shared_ptr<const Table> table) {
    std::lock_guard lock(mutex_);
    table_ = std::move(table);
}

bool TXW::LoadFromStream(host::Stream* stream) {
    try {
        const qint64 rest = stream->Size() - stream->Position();
        if (rest < 0)
            return false;
        QByteArray bytes(rest, Qt::Uninitialized);
        stream->ReadBuffer(bytes.data(), rest);
        return LoadFromBytes(bytes);
    } catch (...) {
        // The table is replaced last, so a failure on the way leaves the old one in use.
        return false;
    }
}

bool TXW::LoadFromBytes(const QByteArray& bytes) {
    const QList<TXWordPair> added = ParseWordLines(bytes);
    auto table = std::make_shared<Table>(*snapshot());
    for (const TXWordPair& pair : added) {
        // A repeated id adds a pair that lookups never reach: the first one wins.
        if (!table->first.contains(pair.Id))
            table->first.insert(pair.Id, int(table->pairs.size()));
        table->pairs.append(pair);
    }
    replace(std::move(table));
    return true;
}

QString TXW::GetText(quint32 id) const {
    QString text;
    GetText(id, text);
    return text;
}

bool TXW::GetText(quint32 id, QString& text) const {
    const std::shared_ptr<const Table> table = snapshot();
    const auto it = table->first.constFind(id);
    if (it == table->first.cend()) {
        text.clear();
        return false;
    }
    text = DecodeWordValue(id, table->pairs.at(*it).Value);
    return true;
}

int TXW::Count() const {
    return int(snapshot()->pairs.size());
}

QList<TXWordPair> TXW::Pairs() const {
    return snapshot()->pairs;
}

void TXW::Clear() {
    replace(std::make_shared<const Table>());
}

void TXW::AssignFrom(const TXW& source) {
    // Sharing the table is enough for a copy: it is never changed once published, so later loads
    // on either side leave the other alone.
    if (&source != this)
        replace(source.snapshot());
}

} // namespace XLoom
