#pragma once
// Tag filers: the system's simple tagged text (the news server speaks it), all UTF-8, CR LF
// being the two bytes 13 and 10.
//
//   element        <Tag> CR LF Content CR LF </Tag>
//   named element  <Tag name="Name"> CR LF Content CR LF </Tag>   (plain form for no name)
//
// A group is an element of its TagName holding its object's element (ObjectTag) and one
// element of ItemTag per collection item, each followed by CR LF; the whole text is the
// groups in order, wrapped in an element of RootTag when one is set. Names and contents are
// not escaped: the writer refuses a name holding a quote, or content holding its element's
// closing tag, instead of writing a text that cannot be read back.
//
// Reading finds each group between the first opening and the following closing tag of its
// TagName. Items are the elements that open with "<" ItemTag followed by a blank or ">"
// (a longer tag that merely begins with ItemTag is not an item); an item's text runs from
// after "<" ItemTag to the next closing tag, so the read-item hook receives the attribute
// part, the line ends and the content.
#include "core/filers/text_filer.h"

namespace XCore {

class TXTagFilerGroup : public TXTextFilerGroup {
    X_OBJECT(TXTagFilerGroup, TXTextFilerGroup)
public:
    QString ObjectTag;
    QString ItemTag;

    // The content of the object's element; empty in this class.
    virtual QByteArray ObjectText() { return {}; }
    // The content of an item's element; empty in this class.
    virtual QByteArray ItemText(host::Object* /*item*/) { return {}; }

    // The object's element and CR LF, when the group has an object and an ObjectTag.
    QByteArray WriteObject() override;
    // A collection item: a named element of ItemTag with its display name, then CR LF; a
    // named persistent the same with its Name; any other object a plain element without a
    // line end.
    QByteArray WriteItem(host::Object* item) override;
    // The text group's text as the content of an element of TagName, then CR LF (the bare
    // content when TagName is empty).
    QByteArray WriteGroupText(TXProgress* progress) override;

protected:
    TXTagFilerGroup() = default;
};

class TXTagFiler : public TXTextFiler {
    X_OBJECT(TXTagFiler, TXTextFiler)
public:
    QString RootTag;

    // Fails (44) when a RootTag is set and the text has no opening tag of it. Then, for each
    // tag group in order: the object's element goes to ReadObject (between BeforeReadObject
    // and AfterReadObject); each item element becomes a new collection item named from its
    // name attribute, or, for an object list, an object of the class named by the item's
    // "class" element (registered, and descending from the list's item class; items of any
    // other class are skipped) or else one the list makes itself; each goes to ReadItem
    // and AfterReadItem; then AfterReadGroup.
    bool ParseText(const QByteArray& text, TXProgress* progress) override;
    // The groups' texts, wrapped in an element of RootTag when one is set.
    QByteArray SaveGroupsText(TXProgress* progress) override;

protected:
    TXTagFiler() = default;
};

// Text between the first opening tag of Tag and the closing tag after it; all of Text for an
// empty Tag.
QByteArray TagGroupText(const QByteArray& tag, const QByteArray& text);
// The element text of each item element of ItemTag in Text, in order (see above).
QList<QByteArray> TagItemTexts(const QByteArray& itemTag, const QByteArray& text);
// The name attribute of an item's element text (in its opening tag, not in its content),
// decoded from UTF-8.
QString TagItemName(const QByteArray& elementText);

} // namespace XCore
