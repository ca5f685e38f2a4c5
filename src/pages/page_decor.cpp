#include "pages/page_decor.h"

#include <QMouseEvent>

namespace kestrova {

PageHeader::PageHeader(const QString& objectName, const QString& title, const QRect& geometry,
                       QWidget* parent)
    : QLabel(title, parent) {
  setObjectName(objectName);
  setAccessibleName(title);
  setGeometry(geometry);
  setStyleSheet(QStringLiteral("color: #1f5fbf; font-size: 18px; font-weight: bold;"));
}

HelpIcon::HelpIcon(const QString& objectName, const QPoint& position, QWidget* parent)
    : QLabel(QStringLiteral("?"), parent) {
  setObjectName(objectName);
  setAccessibleName(QStringLiteral("Help"));
  setToolTip(QStringLiteral("Help"));
  setGeometry(QRect(position, QSize(24, 24)));
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
  setStyleSheet(
      QStringLiteral("color: white; background: #1f7fdf; border-radius: 12px; font-weight: bold;"));
}

void HelpIcon::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  QLabel::mouseReleaseEvent(event);
}

}  // namespace kestrova
