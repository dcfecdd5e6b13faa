#pragma once
// The component text form: an object and its published properties as text, read and
// written through the property descriptors. Lines end with CR LF; nesting is indented by
// two blanks. The writer produces only ASCII; the reader takes the bytes of quoted text
// through the ANSI code page.
//
//   object Name: TClass           the root ("object TClass" when it has no name)
//     Count = 12                  integers in decimal (32-bit unsigned ones as signed)
//     Ratio = 0.5                 floats and date-times, "." whatever the locale
//     Kind = xkBig                enumerations and Booleans by identifier
//     Flags = [xfA, xfB]          sets
//     Caption = 'It''s'#13#10'ok' strings: printable ASCII quoted ('' for a quote), any other
//                                 character as #n (its UTF-16 code), long ones continued
//                                 with "+" on the next line
//     Inner.Count = 3             a nested object's properties, by a dotted name
//     Lines.Strings = (           a string list's lines
//       'a'
//       'b')
//     Items = <                   a collection's items
//       item
//         Name = 'a'
//       end>
//     Entries = <                 an object list's entries, each with its class
//       item: TXEntry
//         Size = 1
//       end>
//     Data = {                    byte values and the binary values a persistent
//       00FF10}                   streams itself: upper-case hexadecimal, 32 bytes a line
//   end
//
// A value equal to its property's default is not written; streams and empty object
// properties never are. Reading tolerates what it cannot apply: a property that is
// unknown, read-only or of another kind, or a value that does not fit, is skipped and the
// rest is read. Blocks of nested components ("object Child: TClass ... end") are read into
// the existing owned component of that name, or skipped. Nothing is created but
// collection items and object-list entries of registered classes that descend from the
// list's item class (others are skipped). Text that does not follow the grammar fails.
#include "host/object.h"

#include <QByteArray>
#include <QString>

namespace XCore {

// Root as component text, headed by its name (none when empty) and class name.
QByteArray WriteFormText(host::Object* root, const QString& name);
// Reads component text into Root; the root's own name and class in the text are not
// applied. Raises EReadError (with the line) when the text does not follow the grammar or
// nests deeper than the streaming bound.
void ReadFormText(const QByteArray& text, host::Object* root);

} // namespace XCore
