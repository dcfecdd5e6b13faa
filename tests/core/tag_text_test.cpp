// Tag texts and the escaping of the five XML entities.
#include "core/text/tag_text.h"

#include <gtest/gtest.h>

using namespace XCore;

namespace {

TEST(XmlEscape, EscapesTheFiveEntitiesAndRoundTrips) {
    // Holds each of the five escaped characters once, so a replacement missing in either direction
    // breaks the round trip.
    const QString plain = QStringLiteral("a<b>&'\"c");
    const QString escaped = XmlEscape(plain);
    EXPECT_EQ(escaped, "a&lt;b&gt;&amp;&apos;&quot;c");
    EXPECT_EQ(XmlUnescape(escaped), plain);
    EXPECT_EQ(XmlUnescapeA(escaped.toUtf8()), plain.toUtf8());
}

TEST(XmlEscape, UnescapesInOnePassWithoutNumericReferences) {
    // A second pass would turn the &lt; produced here into a bare <, so text that was escaped
    // twice loses just one level per call.
    EXPECT_EQ(XmlUnescape("&amp;lt;"), "&lt;");
    EXPECT_EQ(XmlUnescape("&#60;"), "&#60;");
    EXPECT_EQ(XmlEscape("&lt;"), "&amp;lt;");
}

TEST(TagText, MakesAndReadsTags) {
    const QString s =
        MakeTag("n", "a<b") + MakeTagInt64("big", -5000000000) + MakeTagUInt("u", 4294967295u);
    EXPECT_EQ(s, "<n>a&lt;b</n><big>-5000000000</big><u>4294967295</u>");
    EXPECT_EQ(XmlUnescape(TagValue("n", s)), "a<b");
    EXPECT_EQ(TagValueInt64("big", s), -5000000000);
    EXPECT_EQ(TagValueInt("u", s), 0); // out of the 32-bit signed range: the default
    EXPECT_EQ(TagValueInt("missing", s), 0);
    EXPECT_EQ(TagValueInt("x", "<x>12</x>"), 12);
    // Unlike MakeTag, the block form leaves its content unescaped and sets it between CR LF pairs,
    // so callers must pass finished XML.
    EXPECT_EQ(MakeTagBlock("b", "<raw>"), "<b>\r\n<raw>\r\n</b>");
}

TEST(TagText, RawTagsAndNamedBlocks) {
    EXPECT_EQ(OpenTagNamedA("item", "x"), "<item name=\"x\">");
    EXPECT_EQ(OpenTagNamedA("item", ""), "<item>");
    EXPECT_EQ(MakeNamedTagBlockA("item", "x", "v"), "<item name=\"x\">\r\nv\r\n</item>");
    EXPECT_EQ(MakeTagBlockA("t", "v"), "<t>\r\nv\r\n</t>");
    const QByteArray list = "<t>1</t><t>2</t>";
    EXPECT_EQ(TagValueA("t", list, 2), "2");
    // The first opening tag is paired with the last closing one, so the tags between them stay in
    // the result.
    EXPECT_EQ(TagValueLastA("t", list), "1</t><t>2");
}

} // namespace
