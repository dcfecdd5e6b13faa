/*
 * Finds the link target in the text of a field instruction. SplitInstruction cuts the text into
 * arguments and notes which were quoted; HyperlinkTarget needs that flag to tell a switch from a
 * quoted address that begins with a backslash.
 */
#include "host/rtf/rtf_field_instruction.h"

#include <QStringList>

namespace host::rtf_detail {

namespace {

struct Argument {
    QString text;
    bool quoted = false;
};

// Words and quoted strings; inside quotes a backslash escapes the next character.
QList<Argument> SplitInstruction(const QString& instruction) {
    QList<Argument> arguments;
    qsizetype i = 0;
    const qsizetype n = instruction.size();
    while (i < n) {
        if (instruction[i].isSpace()) {
            ++i;
            continue;
        }
        Argument argument;
        // A quote also ends an unquoted word, so \l"top" splits into \l and top. Without a closing
        // quote the text runs to the end of the instruction.
        if (instruction[i] == u'"') {
            argument.quoted = true;
            ++i;
            while (i < n && instruction[i] != u'"') {
                if (instruction[i] == u'\\' && i + 1 < n)
                    ++i;
                argument.text += instruction[i++];
            }
            ++i; // the closing quote, if there is one
        } else {
            while (i < n && !instruction[i].isSpace() && instruction[i] != u'"')
                argument.text += instruction[i++];
        }
        arguments.append(argument);
    }
    return arguments;
}

} // namespace

QString HyperlinkTarget(const QString& instruction) {
    const QList<Argument> arguments = SplitInstruction(instruction);
    if (arguments.isEmpty() || arguments[0].quoted ||
        arguments[0].text.compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return {};
    QString address, location;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const Argument& argument = arguments[i];
        if (!argument.quoted && argument.text.startsWith(u'\\')) {
            const QString name = argument.text.mid(1).toLower();
            const bool takesValue = name == u"l" || name == u"o" || name == u"t";
            // The value is consumed whatever it looks like, so a tip is never taken for the
            // address. A switch in last place has no value and is passed over.
            if (takesValue && i + 1 < arguments.size()) {
                ++i;
                if (name == u"l")
                    location = arguments[i].text;
            }
            continue;
        }
        if (address.isEmpty())
            address = argument.text;
    }
    // HYPERLINK "doc" \l "top" gives doc#top; with \l "top" alone the result is #top.
    if (location.isEmpty())
        return address;
    return address + u'#' + location;
}

} // namespace host::rtf_detail
