/*
 * Finds substrings and cuts out the text between two delimiters. One search template takes the
 * character comparison as a parameter and one extraction template takes the search, so the exact,
 * case-folded and raw byte variants differ in what they pass in. The backward search uses Qt's
 * lastIndexOf instead.
 */
#include "core/text/text_search.h"

#include "host/ascii_case.h"

namespace XCore {

namespace {

struct Exact {
    template <typename C> bool operator()(C a, C b) const { return a == b; }
};
struct FoldedAscii {
    bool operator()(QChar a, QChar b) const {
        return host::UpperAscii(a.unicode()) == host::UpperAscii(b.unicode());
    }
};

template <typename Text, typename Equal>
int FindFrom(const Text& subStr, const Text& s, int start, Equal equal) {
    const qsizetype n = subStr.size(), total = s.size();
    if (n == 0 || total == 0)
        return 0;
    // Start is 1-based and i is 0-based: looking for b in abcb from 3 begins at i = 2 and returns
    // 4. A start behind the last possible match skips the loop.
    for (qsizetype i = std::max(start, 1) - 1; i + n <= total; ++i) {
        qsizetype k = 0;
        while (k < n && equal(s[i + k], subStr[k]))
            ++k;
        if (k == n)
            return int(i + 1);
    }
    return 0;
}

template <typename Text, typename Find>
Text Between(const Text& head, const Text& tail, const Text& s, int start, Find find) {
    const int h = find(head, s, start);
    if (h == 0)
        return Text();
    const int from = h + int(head.size());
    const int t = find(tail, s, from);
    if (t == 0)
        return Text();
    // For the delimiters < and > in a<bc>, h is 2, from is 3 and t is 5, so two characters are
    // taken from index 2. Adjacent delimiters give an empty text, just as a missing one does.
    return s.mid(from - 1, t - from);
}

} // namespace

int PosFrom(const QString& subStr, const QString& s, int start) {
    return FindFrom(subStr, s, start, Exact());
}

int PosFromText(const QString& subStr, const QString& s, int start) {
    return FindFrom(subStr, s, start, FoldedAscii());
}

int PosFromA(const QByteArray& subStr, const QByteArray& s, int start) {
    return FindFrom(subStr, s, start, Exact());
}

int LastPosA(const QByteArray& subStr, const QByteArray& s, int limit) {
    if (limit == 0 || subStr.isEmpty())
        return 0;
    const qsizetype within = (limit < 0 || limit > s.size()) ? s.size() : limit;
    if (subStr.size() > within)
        return 0;
    // Cutting first means that a match must end within the limit: ab in abab with limit 3 is found
    // at 1, not at 3.
    const qsizetype at = s.left(within).lastIndexOf(subStr);
    return at < 0 ? 0 : int(at + 1);
}

QString TextBetween(const QString& head, const QString& tail, const QString& s, int start) {
    return Between(head, tail, s, start, PosFrom);
}

QString TextBetweenText(const QString& head, const QString& tail, const QString& s, int start) {
    return Between(head, tail, s, start, PosFromText);
}

QByteArray TextBetweenA(const QByteArray& head, const QByteArray& tail, const QByteArray& s,
                        int start) {
    return Between(head, tail, s, start, PosFromA);
}

QByteArray TextBetweenLastA(const QByteArray& head, const QByteArray& tail, const QByteArray& s,
                            int start) {
    const int h = PosFromA(head, s, start);
    if (h == 0)
        return QByteArray();
    const int from = h + int(head.size());
    const int t = LastPosA(tail, s, -1);
    // A missing tail gives 0 and from is at least 2 here, so this one test covers both no tail and
    // a tail that starts before the head ends.
    if (t < from)
        return QByteArray();
    return s.mid(from - 1, t - from);
}

} // namespace XCore
