/*
 * Splits a profile into lines, each kept with its own line end, so that joining them gives back
 * the same bytes. Reads and edits first find the section's header by name, then work on the lines
 * up to the next header. Positions are plain indexes into the line list and go stale once lines
 * are inserted or removed before them. The edits also record whether the text has to be saved.
 */
#include "setup/actions/profile_text.h"

namespace XInstall {

namespace {

QByteArray Trimmed(const QByteArray& bytes) {
    return bytes.trimmed();
}

bool SameName(const QByteArray& a, const QString& b) {
    return Trimmed(a).compare(b.trimmed().toUtf8(), Qt::CaseInsensitive) == 0;
}

// The name of a section header line; nullopt when the line is not one.
std::optional<QByteArray> SectionNameOf(const QByteArray& line) {
    const QByteArray t = Trimmed(line);
    if (!t.startsWith('['))
        return std::nullopt;
    // Text after the bracket is ignored, and a missing bracket takes the rest of the line: "[ Main
    // ] x" and "[Main" both give "Main".
    const qsizetype close = t.indexOf(']');
    return Trimmed(t.mid(1, close < 0 ? -1 : close - 1));
}

bool BreaksLines(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

} // namespace

TXProfileText::TXProfileText(const QByteArray& text) {
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        qsizetype next = end;
        // A "\r\n" pair is one line end. For "a\r\nb" the first line ends at 1 and the next starts
        // at 3; "b" is then stored with an empty end.
        if (next < text.size())
            next +=
                (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        lines_.append(Line{text.mid(start, end - start), text.mid(end, next - end)});
        start = next;
    }
}

QByteArray TXProfileText::Text() const {
    QByteArray text;
    for (const Line& line : lines_)
        text += line.Bytes + line.End;
    return text;
}

qsizetype TXProfileText::FindSection(const QString& section) const {
    const QByteArray wanted = section.trimmed().toUtf8();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const auto name = SectionNameOf(lines_[i].Bytes);
        if (name && name->compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype TXProfileText::SectionEnd(qsizetype header) const {
    qsizetype i = header + 1;
    while (i < lines_.size() && !SectionNameOf(lines_[i].Bytes))
        ++i;
    return i;
}

qsizetype TXProfileText::FindKey(qsizetype header, const QString& key) const {
    const qsizetype end = SectionEnd(header);
    // The first match wins when a key occurs twice. Lines without "=" are passed over, and
    // ";key=1" does not match "key", because the semicolon is part of the name compared.
    for (qsizetype i = header + 1; i < end; ++i) {
        const qsizetype eq = lines_[i].Bytes.indexOf('=');
        if (eq >= 0 && SameName(lines_[i].Bytes.left(eq), key))
            return i;
    }
    return -1;
}

std::optional<QString> TXProfileText::ReadString(const QString& section, const QString& key) const {
    const qsizetype header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype i = FindKey(header, key);
    if (i < 0)
        return std::nullopt;
    const QByteArray& bytes = lines_[i].Bytes;
    // Cut at the first "=", so "a=b=c" reads as "b=c".
    return QString::fromUtf8(Trimmed(bytes.mid(bytes.indexOf('=') + 1)));
}

QStringList TXProfileText::SectionNames() const {
    QStringList names;
    for (const Line& line : lines_)
        if (const auto name = SectionNameOf(line.Bytes))
            names << QString::fromUtf8(*name);
    return names;
}

QByteArray TXProfileText::NewLineEnd() const {
    // New lines take the first line end found in the file, so a "\r\n" file keeps its style; "\n"
    // serves when there is none yet.
    for (const Line& line : lines_)
        if (!line.End.isEmpty())
            return line.End;
    return "\n";
}

void TXProfileText::TerminateLast() {
    if (!lines_.isEmpty() && lines_.last().End.isEmpty())
        lines_.last().End = NewLineEnd();
}

qsizetype TXProfileText::AppendSection(const QString& section) {
    TerminateLast();
    lines_.append(Line{'[' + section.trimmed().toUtf8() + ']', NewLineEnd()});
    return lines_.size() - 1;
}

bool TXProfileText::WriteString(const QString& section, const QString& key, const QString& value) {
    if (section.trimmed().isEmpty() || BreaksLines(section) || section.contains(u']') ||
        BreaksLines(key) || key.contains(u'=') || BreaksLines(value))
        return false;
    qsizetype header = FindSection(section);
    // Null and empty differ here: a null key removes the section whatever the value is, while an
    // empty value that is not null is stored as "key=". Deleting something absent succeeds without
    // marking a change.
    if (key.isNull()) {
        if (header >= 0) {
            lines_.remove(header, SectionEnd(header) - header);
            changed_ = true;
        }
        return true;
    }
    const qsizetype at = header >= 0 ? FindKey(header, key) : -1;
    if (value.isNull()) {
        if (at >= 0) {
            lines_.remove(at);
            changed_ = true;
        }
        return true;
    }
    const QByteArray bytes = key.trimmed().toUtf8() + '=' + value.toUtf8();
    if (at >= 0) {
        // Whole lines are compared, so "key = 1" is rewritten as "key=1", but writing an identical
        // line leaves the text unchanged.
        if (lines_[at].Bytes != bytes) {
            lines_[at].Bytes = bytes;
            changed_ = true;
        }
        return true;
    }
    if (header < 0)
        header = AppendSection(section);
    // After the section's last non-blank line.
    qsizetype insert = SectionEnd(header);
    // Blank lines that part this section from the next stay below the new entry. With the header
    // at 0, "a=1" at 1, a blank at 2 and the next header at 3, the entry goes in at 2.
    while (insert > header + 1 && Trimmed(lines_[insert - 1].Bytes).isEmpty())
        --insert;
    // An unterminated last line would otherwise run together with the new entry.
    if (insert == lines_.size())
        TerminateLast();
    lines_.insert(insert, Line{bytes, NewLineEnd()});
    changed_ = true;
    return true;
}

bool TXProfileText::WriteSection(const QString& section, const QStringList& lines) {
    if (section.trimmed().isEmpty() || BreaksLines(section) || section.contains(u']'))
        return false;
    for (const QString& line : lines)
        if (BreaksLines(line))
            return false;
    // An existing header line stays as written, but everything below it up to the next header
    // goes, comments and blank lines included.
    qsizetype header = FindSection(section);
    if (header < 0)
        header = AppendSection(section);
    else
        lines_.remove(header + 1, SectionEnd(header) - header - 1);
    qsizetype at = header + 1;
    // True when the header is the file's last line, which may lack a line end.
    if (at == lines_.size())
        TerminateLast();
    for (const QString& line : lines)
        lines_.insert(at++, Line{line.toUtf8(), NewLineEnd()});
    changed_ = true;
    return true;
}

} // namespace XInstall
