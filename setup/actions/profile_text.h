#pragma once
// A profile (INI) file held as its lines, edited in place: only the lines an edit names
// change, every other byte of the file (comments, blank lines, order, line ends) stays.
//
// "[name]" lines open sections; "key=value" lines inside them are entries. Section and key
// names compare with blanks around them trimmed and the letters A-Z folded.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace XInstall {

// A profile larger than this is not edited.
constexpr qsizetype kProfileSizeLimit = 4 * 1024 * 1024;

class TXProfileText {
public:
    explicit TXProfileText(const QByteArray& text = QByteArray());

    QByteArray Text() const;
    bool Changed() const { return changed_; }

    // The value of Key in Section (blanks around it trimmed); nullopt when absent.
    std::optional<QString> ReadString(const QString& section, const QString& key) const;
    QStringList SectionNames() const;

    // Sets Key in Section (made at the end of the file when missing; a new key goes after the
    // section's last entry). A null Value deletes the key, a null Key the whole section.
    // False, with nothing changed, for a name or value that would break the file's lines
    // (a line break or NUL anywhere, "=" in a key, "]" in a section name) or an empty section.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    // Replaces the entries of Section with Lines ("key=value" each; made when missing).
    bool WriteSection(const QString& section, const QStringList& lines);

private:
    struct Line {
        QByteArray Bytes; // without its line end
        QByteArray End;   // "\r\n", "\n", "\r" or empty for an unterminated last line
    };
    // Index of Section's header line; -1 when absent.
    qsizetype FindSection(const QString& section) const;
    // One past the last line of the section whose header is at Header.
    qsizetype SectionEnd(qsizetype header) const;
    qsizetype FindKey(qsizetype header, const QString& key) const;
    QByteArray NewLineEnd() const;
    // Makes sure the last line is terminated before lines are appended.
    void TerminateLast();
    qsizetype AppendSection(const QString& section);

    QList<Line> lines_;
    bool changed_ = false;
};

} // namespace XInstall
