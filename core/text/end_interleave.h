#pragma once
// The reversible reordering of a text's characters that the proxy settings apply to stored
// names: first, last, second, second to last, ... (a middle character once), and back.
#include <QtGlobal>

namespace XCore {

// Appends the characters of Text to Result in the order first, last, second, ...
template <typename S> void AppendInterleavedEnds(const S& text, S& result) {
    result.reserve(result.size() + text.size());
    qsizetype front = 0, back = text.size() - 1;
    while (front < back) {
        result += text[front++];
        result += text[back--];
    }
    if (front == back)
        result += text[front];
}

// Appends the characters at odd positions (counting from 1) in order, then those at even
// positions in reverse order: the inverse of AppendInterleavedEnds.
template <typename S> void AppendUninterleavedEnds(const S& text, S& result) {
    result.reserve(result.size() + text.size());
    for (qsizetype i = 0; i < text.size(); i += 2)
        result += text[i];
    for (qsizetype i = text.size() % 2 == 0 ? text.size() - 1 : text.size() - 2; i > 0; i -= 2)
        result += text[i];
}

} // namespace XCore
