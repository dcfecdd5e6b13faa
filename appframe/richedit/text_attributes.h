#pragma once
// The character and paragraph attributes of a rich edit: those of its default text, of its
// selection and of the word at the caret, and those of the paragraphs the selection touches.
// Sizes and indents are in points, colours are TColor values.
#include "appframe/window/form_metrics.h"
#include "host/system_colors.h"

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <cstdint>

class QFont;
class QTextBlock;

namespace XLoom {

class TXCustomRichEdit;

constexpr host::TColor clDefault = host::TColor(0x20000000);

enum TXFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TXFontStyles = uint8_t;
enum TXFontPitch { fpDefault, fpVariable, fpFixed };
enum TXAttributeType { atDefaultText, atSelected, atWord };

class TXTextAttributes {
public:
    TXTextAttributes(TXCustomRichEdit* richEdit, TXAttributeType type)
        : richEdit_(richEdit), type_(type) {}
    TXTextAttributes(const TXTextAttributes&) = delete;
    TXTextAttributes& operator=(const TXTextAttributes&) = delete;

    TXAttributeType Type() const { return type_; }
    int Charset() const;
    void SetCharset(int value);
    // clWindowText while the text takes the automatic colour; clWindowText and clDefault set
    // it back to automatic.
    host::TColor Color() const;
    void SetColor(host::TColor value);
    // At most 31 characters are written.
    QString Name() const;
    void SetName(const QString& value);
    // Read from the font; writing it changes nothing (the control keeps the pitch its font
    // has).
    TXFontPitch Pitch() const;
    void SetPitch(TXFontPitch value);
    // Whole points.
    int Size() const;
    void SetSize(int value);
    TXFontStyles Style() const;
    void SetStyle(TXFontStyles value);

    // From a font with its colour: size, colour, styles, name, weight in one change.
    void Assign(const QFont& font, host::TColor color = clWindowText);
    // Every attribute of Source.
    void Assign(const TXTextAttributes& source);
    void AssignTo(QFont& font, host::TColor& color) const;

    // The format these attributes read, with name and size filled in from the default font.
    QTextCharFormat Format() const;

private:
    void merge(const QTextCharFormat& change) const;

    TXCustomRichEdit* richEdit_;
    TXAttributeType type_;
};

enum TXAlignment { taLeftJustify, taRightJustify, taCenter, taJustify };
// Numbering values: none, bullets, then numbers of these kinds.
enum TXNumbering {
    nsNone,
    nsBullet,
    nsArabic,
    nsLowerLetter,
    nsUpperLetter,
    nsLowerRoman,
    nsUpperRoman
};
constexpr int kMaxParaTabs = 31;

// One paragraph's layout as the attributes see it, in twips: the first line starts at Start,
// the other lines at Start + Offset; tab positions count from the paragraph's left edge.
struct TXParaLayout {
    TXAlignment Alignment = taLeftJustify;
    int Start = 0;
    int Offset = 0;
    int Right = 0;
    TXNumbering Numbering = nsNone;
    QList<int> Tabs; // slots; 0 is an empty slot
};
TXParaLayout ParaLayoutOf(const QTextBlock& block);

// The attributes of the paragraphs of the selection: read from the first, written to all.
class TXParaAttributes {
public:
    explicit TXParaAttributes(TXCustomRichEdit* richEdit) : richEdit_(richEdit) {}
    TXParaAttributes(const TXParaAttributes&) = delete;
    TXParaAttributes& operator=(const TXParaAttributes&) = delete;

    // For a right-to-left control left and right are exchanged when written.
    TXAlignment Alignment() const;
    void SetAlignment(TXAlignment value);
    int FirstIndent() const;
    void SetFirstIndent(int points);
    int LeftIndent() const;
    void SetLeftIndent(int points);
    int RightIndent() const;
    void SetRightIndent(int points);
    // Turning numbering off sets LeftIndent to 0; turning it on raises LeftIndent to 10.
    TXNumbering Numbering() const;
    void SetNumbering(TXNumbering value);
    int TabCount() const;
    int Tab(int index) const;
    // Index 0 to 30; a slot past the count extends it with empty slots. Others are ignored.
    void SetTab(int index, int points);

    void Assign(const TXParaAttributes& source);

private:
    TXParaLayout read() const;
    template <typename Change> void write(Change change) const;

    TXCustomRichEdit* richEdit_;
};

} // namespace XLoom
