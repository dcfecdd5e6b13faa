#pragma once
// Substring search with a start position and the text between two delimiters. Positions
// are 1-based and 0 means "not found", as everywhere in the system's text routines.
// Routines ending in A work on raw 8-bit strings.
#include <QByteArray>
#include <QString>

namespace XCore {

// The first position at or after Start (below 1 counts as 1) where SubStr occurs in S;
// 0 when either text is empty or there is none.
int PosFrom(const QString& subStr, const QString& s, int start);
// As PosFrom, with the letters A-Z and a-z matching their other case.
int PosFromText(const QString& subStr, const QString& s, int start);
int PosFromA(const QByteArray& subStr, const QByteArray& s, int start);
// The start of the last occurrence of SubStr within the first Limit characters of S
// (Limit -1: all of S; Limit 0 gives 0).
int LastPosA(const QByteArray& subStr, const QByteArray& s, int limit = -1);

// The text after the first Head found from Start up to the first Tail after that Head;
// empty when either delimiter is missing.
QString TextBetween(const QString& head, const QString& tail, const QString& s, int start = 1);
QString TextBetweenText(const QString& head, const QString& tail, const QString& s, int start = 1);
QByteArray TextBetweenA(const QByteArray& head, const QByteArray& tail, const QByteArray& s,
                        int start = 1);
// The text from after the first Head (found from Start) to the last Tail in all of S;
// empty when that Tail does not lie after the Head.
QByteArray TextBetweenLastA(const QByteArray& head, const QByteArray& tail, const QByteArray& s,
                            int start = 1);

} // namespace XCore
