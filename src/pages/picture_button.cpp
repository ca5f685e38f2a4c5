#include "pages/picture_button.h"

namespace kestrova {

PictureButton::PictureButton(const QString& objectName, const QString& face, const QRect& geometry,
                             QWidget* parent)
    : QPushButton(face, parent) {
  setObjectName(objectName);
  setAccessibleName(face);
  setGeometry(geometry);
  setCursor(Qt::PointingHandCursor);
}

}  // namespace kestrova
