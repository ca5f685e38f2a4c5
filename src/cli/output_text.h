#pragma once

#include <QString>
#include <string>

namespace kestrova {

// The text's bytes as the system has them, each control byte (below 0x20, and 0x7F)
// written as \xNN: a file name cannot move the cursor, clear the screen or break a
// report line. Other bytes, valid UTF-8 or not, pass unchanged.
std::string Printable(const QString& text);

// The text as a JSON string in quotes, pure ASCII: '"' and '\' escaped, every other
// character outside printable ASCII written as \uXXXX (a surrogate pair above U+FFFF). A
// byte of a path that is not UTF-8 is the lone surrogate \uDC80 to \uDCFF (the byte plus
// 0xDC00), the "surrogate escape" that Python's os.fsencode turns back into the byte.
std::string JsonString(const QString& text);

}  // namespace kestrova
