#pragma once

class QWidget;

namespace kestrova {

// Hides one page, then shows another: the only way between the wizard's pages.
void SwitchPage(QWidget* from, QWidget* to);

}  // namespace kestrova
