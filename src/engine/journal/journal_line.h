#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// One line of a run journal: fields apart by tabs, ended by a newline. Paths are bytes
// and may hold tabs, newlines or bytes that are not UTF-8; a field keeps valid UTF-8 text
// as it is and writes a backslash as "\\" and every control byte, DEL and byte outside
// valid UTF-8 as "\xHH", so that each field reads back to exactly the bytes written.
// AppendJournalLine adds it to `out`, which a writer can keep for its next write.
std::string JournalLine(std::span<const std::string_view> fields);
void AppendJournalLine(std::string& out, std::span<const std::string_view> fields);

// The fields of one line without its newline; none for a line that was not written by
// JournalLine (a bad escape, a control byte).
std::optional<std::vector<std::string>> JournalFields(std::string_view line);

// The whole lines of a journal's text: a last line without its newline, the one a killed
// write left, is not among them.
std::vector<std::string_view> WholeLines(std::string_view text);

}  // namespace kestrova
