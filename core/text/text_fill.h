#pragma once
// Filling, padding, case and clean-up of texts. Case changes touch only the letters A-Z
// and a-z; trimming removes control characters and blanks (everything up to U+0020).
#include <QByteArray>
#include <QString>

namespace XCore {

QString UpperCaseAscii(const QString& s);
QString LowerCaseAscii(const QString& s);
QString TrimText(const QString& s);

// Count copies of C; empty for Count <= 0.
QString StringOfCharW(QChar c, int count);
QByteArray StringOfCharA(char c, int count);
// S with copies of C in front up to Width characters (unchanged when already that long).
QString PadLeft(const QString& s, QChar c, int width);
QByteArray PadLeftA(const QByteArray& s, char c, int width);
QString IntToStrPadded(qint64 value, QChar c, int width);
QString IntToStrZero(qint64 value, int width);

// S trimmed; every character other than blank, !, #, *, -, ., 0-9, :, A-Z, _ and a-z
// becomes "_".
QString SanitizeName(const QString& s);
// S upper-cased and trimmed, every Separator removed, then Separator inserted after every
// GroupSize characters (not at the end); GroupSize 0 only removes.
QString GroupText(const QString& s, const QString& separator, int groupSize);
// Every byte as two upper-case hexadecimal digits followed by Separator (also the last).
QString BytesToHexStr(const void* buffer, int count, const QString& separator = QString());

} // namespace XCore
