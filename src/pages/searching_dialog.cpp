#include "pages/searching_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "pages/picture_button.h"

namespace kestrova {

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(tr("Searching files..."));
  // A title bar without system menu, and so without a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(304, 46);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  Label1 = new QLabel(tr("Searching... Please wait..."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAccessibleName(Label1->text());
  Label1->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Label1->setGeometry(10, 6, 200, 16);
  // The count ends just before "found".
  FoundNumLabel = new QLabel(QStringLiteral("0"), this);
  FoundNumLabel->setObjectName(QStringLiteral("FoundNumLabel"));
  FoundNumLabel->setAccessibleName(tr("Photos found"));
  FoundNumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FoundNumLabel->setGeometry(10, 25, 120, 16);
  Label3 = new QLabel(tr("found"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setAccessibleName(Label3->text());
  Label3->setGeometry(134, 25, 60, 16);
  AdvGlowButton1 =
      new PictureButton(QStringLiteral("AdvGlowButton1"), "Cancel", QRect(219, 10, 75, 26), this);
  connect(AdvGlowButton1, &QPushButton::clicked, this, &TForm5::AdvGlowButton1Click);
  hide();
}

void TForm5::CloseAtScanEnd() {
  if (isVisible()) done(QDialog::Accepted);
}

void TForm5::ShowFoundCount(int count) { FoundNumLabel->setText(QString::number(count)); }

void TForm5::AdvGlowButton1Click() { emit StopAsked(); }

void TForm5::reject() { AdvGlowButton1Click(); }

void TForm5::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

}  // namespace kestrova
