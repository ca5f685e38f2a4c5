#pragma once

#include <QPushButton>

namespace kestrova {

// The wizard's picture buttons: the face's words as text (so they are accessible and a
// test finds them), an optional icon, and hover and disabled looks from the style sheet.
class PictureButton : public QPushButton {
  Q_OBJECT
 public:
  PictureButton(const QString& objectName, const QString& face, const QRect& geometry,
                QWidget* parent);
};

}  // namespace kestrova
