#pragma once

class QApplication;
class QFont;

namespace kestrova {

// Gives the program its look before the first window is made: the style sheet (white
// pages and dialogs; hover, pressed and disabled looks of the picture buttons), the
// font, and the window icon tied to the installed desktop entry.
void ApplyLook(QApplication& app);

// Tahoma 8 pt where installed, else the desktop's sans-serif at the same size.
QFont LookFont();

}  // namespace kestrova
