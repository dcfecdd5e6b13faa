#pragma once
// The target of a hyperlink field: HYPERLINK "address" or HYPERLINK \l "bookmark", with
// the optional switches (\o tip, \t frame, \m, \n, \h) passed over.
#include <QString>

namespace host::rtf_detail {

// Empty when the instruction is not a hyperlink or names no target.
QString HyperlinkTarget(const QString& instruction);

} // namespace host::rtf_detail
