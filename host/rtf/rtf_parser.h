#pragma once
// The RTF parser behind the reader (rtf_reader.h): walks the tokens of one document with an
// explicit stack of group states, keeps the font and colour tables and the code pages, and
// hands text, placeholders and paragraph ends to the document builder.
#include "host/rtf/code_pages.h"
#include "host/rtf/rtf_control_words.h"
#include "host/rtf/rtf_document_builder.h"
#include "host/rtf/rtf_lexer.h"
#include "host/rtf/rtf_reader.h"
#include "host/rtf/rtf_reader_state.h"

#include <QByteArrayView>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <vector>

class QTextCursor;

namespace host::rtf_detail {

// Bounds on what a document can make the reader keep.
constexpr int kMaxGroupDepth = 512;
constexpr int kMaxFonts = 4096;
constexpr int kMaxColors = 4096;
constexpr int kMaxFontNameLength = 256;
constexpr int kMaxCollectedLength = 4096;
constexpr int kMaxTabStops = 32;
constexpr int kMaxUnicodeSkip = 32;
constexpr int kMaxLengthTwips = 31680; // 22 inches
constexpr int kMaxHalfPoints = 3276;
constexpr qreal kMaxPlaceholderPixels = 4096;

struct FontEntry {
    QString name;
    int charset = -1; // -1: not given
    int codePage = 0; // 0: the document's
    int pitch = 0;
    QFont::StyleHint hint = QFont::AnyStyle;
};

// Text for the document: no control characters but the tab and the line break, nothing that
// Qt keeps for its own structure (object and frame marks, paragraph separators), no unpaired
// surrogate halves.
QString SanitizedText(const QString& text);

class RtfParser {
public:
    RtfParser(QByteArrayView input, QTextCursor& cursor, bool wholeDocument,
              const RtfReadOptions& options)
        : lexer_(input), builder_(cursor, wholeDocument), options_(options) {}

    RtfReadResult Read();
    int defaultTab() const { return defaultTab_; }

private:
    GroupState& top() { return stack_.back(); }
    int FindOwner(GroupRole role) const;

    void OnGroupStart();
    bool OnGroupEnd(); // False once the document's own group has closed
    void FinishGroup(const GroupState& closed);
    void OnSymbol(unsigned char symbol);
    void OnByte(unsigned char byte);
    // Control words, in rtf_parser_words.cpp.
    void OnWord(const RtfToken& token);
    bool OnDocumentWord(const WordInfo& info, const RtfToken& token);
    bool OnDestinationWord(Word word);
    bool OnTableWord(Word word, int value);
    void OnFormatWord(Word word, const RtfToken& token);

    int CurrentCodePage() const;
    const FontEntry* FontOf(int number) const;
    QTextCharFormat FormatOf(const CharacterState& character) const;
    void PutChar(char16_t c);
    void PutText(const QString& text);
    void FlushBytes();
    void FlushAll();
    void ParagraphMark();
    void AddPlaceholder(RichPlaceholderKind kind, const PictureState& size);

    void StartFontEntry(int number);
    void DecodeFontName();
    void FinishFontEntry();
    void FinishColorEntry();

    RtfLexer lexer_;
    DocumentBuilder builder_;
    RtfReadOptions options_;
    std::vector<GroupState> stack_;
    int skipNesting_ = 0;   // groups inside a skipped destination
    int overflowDepth_ = 0; // groups beyond the depth bound
    bool optionalNext_ = false;
    int fallbackToSkip_ = 0;
    bool cellEnded_ = false;
    bool rowHasCells_ = false; // the paragraph being read is a table row
    QList<int> rowEdges_;      // right edges of the row's cells, in twips

    QByteArray pendingBytes_;
    int pendingCodePage_ = kCodePageWindows1252;
    QString pendingText_;
    CharacterState pendingCharacter_;

    int documentCodePage_ = kCodePageWindows1252;
    int defaultFont_ = -1;
    int defaultTab_ = 720;
    QHash<int, FontEntry> fonts_;
    bool buildingFont_ = false;
    int fontNumber_ = 0;
    FontEntry fontDraft_;
    QByteArray fontNameBytes_;
    QList<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;
    CodePageDecoder decoder_;
};

} // namespace host::rtf_detail
