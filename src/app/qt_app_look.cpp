#include "app/qt_app_look.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QtDebug>

#include "pages/look_resources.h"

namespace kestrova {
namespace {

constexpr qreal kLookPointSize = 8;

}  // namespace

QFont LookFont() {
  const QString tahoma = QStringLiteral("Tahoma");
  QFont font = QFontDatabase::families().contains(tahoma, Qt::CaseInsensitive)
                   ? QFont(tahoma)
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSizeF(kLookPointSize);
  return font;
}

void ApplyLook(QApplication& app) {
  LoadLookResources();
  QApplication::setFont(LookFont());
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestrova3.svg")));
  // Lets the desktop match the windows with kestrova3.desktop and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("kestrova3"));

  QFile styleSheet(QStringLiteral(":/style.qss"));
  if (!styleSheet.open(QIODevice::ReadOnly | QIODevice::Text)) {
    // Only a broken build lacks it; the program still works in the platform's look.
    qWarning("Kestrova 3: the style sheet cannot be read: %s",
             qPrintable(styleSheet.errorString()));
    return;
  }
  app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
}

}  // namespace kestrova
