/*
 * Writes paragraphs into the document at the cursor: text and placeholders go in as they arrive,
 * and the layout follows once the paragraph is complete. EndParagraph must format the current
 * block before it opens the next, because inserting a block moves the cursor; Finish formats the
 * last one without opening another. Both leave the layout to ApplyLayout, where list_ and
 * listNumbering_ carry an open list from one numbered paragraph to the next.
 */
#include "host/rtf/rtf_document_builder.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextList>
#include <QTextListFormat>
#include <algorithm>

namespace host::rtf_detail {

namespace {

// A numbered paragraph whose text starts closer to the margin than this gets the list's
// own indent, so that its number or bullet still has room on the left.
constexpr int kMinimumListIndentTwips = 270;
constexpr qsizetype kMaxTabStops = 32;

QTextListFormat::Style ListStyle(const Numbering& numbering) {
    // The level decides first, so a bullet ignores the number style.
    if (numbering.level == NumberLevel::Bullet)
        return QTextListFormat::ListDisc;
    switch (numbering.style) {
    case NumberStyle::LowerLetter:
        return QTextListFormat::ListLowerAlpha;
    case NumberStyle::UpperLetter:
        return QTextListFormat::ListUpperAlpha;
    case NumberStyle::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case NumberStyle::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    case NumberStyle::Decimal:
        break;
    }
    return QTextListFormat::ListDecimal;
}

} // namespace

DocumentBuilder::DocumentBuilder(QTextCursor& cursor, bool ownsFirstBlock)
    : cursor_(cursor), ownsBlock_(ownsFirstBlock) {}

void DocumentBuilder::AppendText(const QString& text, const QTextCharFormat& format) {
    if (!text.isEmpty())
        cursor_.insertText(text, format);
}

void DocumentBuilder::AppendPlaceholder(RichPlaceholderKind kind, QSizeF size,
                                        QTextCharFormat format) {
    format.setObjectType(kRichPlaceholderObjectType);
    format.setProperty(kRichPlaceholderProperty, int(kind));
    format.setProperty(kRichPlaceholderWidthProperty, size.width());
    format.setProperty(kRichPlaceholderHeightProperty, size.height());
    // The format is a copy, so the caller's text stays linked. RichLinkAt ends a link at a
    // placeholder, which has no target.
    format.setAnchor(false);
    format.clearProperty(QTextFormat::AnchorHref);
    cursor_.insertText(QString(QChar::ObjectReplacementCharacter), format);
    ++placeholders_;
}

void DocumentBuilder::MarkFallbackNumber(int start) {
    // A negative start or an empty range is ignored.
    if (start >= 0 && start < cursor_.position())
        fallbackRanges_.append({start, cursor_.position()});
}

void DocumentBuilder::ApplyLayout(const ParagraphState& paragraph) {
    const bool numbered = paragraph.numbering.level != NumberLevel::None;
    if (numbered && !fallbackRanges_.isEmpty()) {
        QTextCursor remover(cursor_.document());
        // Removed from the back, since each removal shifts what follows it: taking out 10 to 12
        // first would move a range that starts at 15 to 13.
        for (auto range = fallbackRanges_.crbegin(); range != fallbackRanges_.crend(); ++range) {
            remover.setPosition(range->first);
            remover.setPosition(range->second, QTextCursor::KeepAnchor);
            remover.removeSelectedText();
        }
    }
    fallbackRanges_.clear();

    // A numbered paragraph hangs its number in the first-line indent, so its text lines up,
    // and a first line never starts left of the margin.
    const int firstIndent = numbered ? 0 : std::max(paragraph.firstIndent, -paragraph.leftIndent);
    QTextBlockFormat format;
    format.setAlignment(paragraph.alignment);
    format.setLeftMargin(TwipsToPixels(paragraph.leftIndent));
    format.setRightMargin(TwipsToPixels(paragraph.rightIndent));
    format.setTextIndent(TwipsToPixels(firstIndent));
    format.setTopMargin(TwipsToPixels(paragraph.spaceBefore));
    format.setBottomMargin(TwipsToPixels(paragraph.spaceAfter));
    QList<QTextOption::Tab> stops = paragraph.tabs;
    // Indents of 360 left and -720 first give a firstIndent of -360, so the line starts at 0 and
    // the added stop at 360 lines its text up with the lines below. A stop already there is not
    // doubled.
    if (firstIndent < 0 && stops.size() < kMaxTabStops &&
        std::none_of(stops.cbegin(), stops.cend(),
                     [&](const auto& stop) { return stop.position == paragraph.leftIndent; })) {
        // A hanging first line tabs to the paragraph's left indent, as in word processors.
        stops.append(QTextOption::Tab(paragraph.leftIndent, QTextOption::LeftTab));
    }
    // The added stop sits at the end of the list whatever its position, so the order has to be
    // restored.
    std::sort(stops.begin(), stops.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    format.setTabPositions(BlockTabs(stops, paragraph.leftIndent, firstIndent));
    cursor_.setBlockFormat(format);

    QTextBlock block = cursor_.block();
    if (!numbered) {
        if (QTextList* list = block.textList())
            list->remove(block);
        // Forgetting the list makes the next numbered paragraph start a new one, which counts from
        // 1 again.
        list_ = nullptr;
        return;
    }
    // A paragraph with the same numbering as the one before joins its list and so continues the
    // count. list_ is a QPointer and reads as null once the document has deleted the list.
    if (list_ && listNumbering_ == paragraph.numbering && block.textList() != list_) {
        list_->add(block);
        return;
    }
    QTextListFormat listFormat;
    listFormat.setStyle(ListStyle(paragraph.numbering));
    // A left indent of 720 already leaves room for the number, so the list adds none; at 0 it adds
    // one level.
    listFormat.setIndent(paragraph.leftIndent < kMinimumListIndentTwips ? 1 : 0);
    if (paragraph.numbering.level == NumberLevel::Numbered) {
        listFormat.setNumberPrefix(paragraph.numbering.before);
        // Set even when empty, as Qt would otherwise write a full stop after the number.
        listFormat.setNumberSuffix(paragraph.numbering.after);
    }
    if (QTextList* old = block.textList())
        old->remove(block);
    list_ = cursor_.createList(listFormat);
    listNumbering_ = paragraph.numbering;
}

void DocumentBuilder::EndParagraph(const ParagraphState& paragraph,
                                   const QTextCharFormat& markFormat) {
    ApplyLayout(paragraph);
    cursor_.setBlockCharFormat(markFormat);
    // The empty block format keeps this paragraph's layout from carrying over to the next one.
    cursor_.insertBlock(QTextBlockFormat(), markFormat);
    // The new block was made here, so its layout may be set even if the first block was not owned.
    ownsBlock_ = true;
}

void DocumentBuilder::Finish(const ParagraphState& paragraph) {
    // In a block that is not owned the layout is left alone, and a written-out number stays as
    // text.
    if (ownsBlock_)
        ApplyLayout(paragraph);
    else
        fallbackRanges_.clear();
}

} // namespace host::rtf_detail
