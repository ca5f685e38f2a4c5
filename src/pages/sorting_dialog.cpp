#include "pages/sorting_dialog.h"

#include <QLabel>

#include "pages/picture_button.h"

namespace kestrova {

TForm6::TForm6(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form6"));
  setWindowTitle(tr("Sorting photos..."));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(304, 82);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  Label1 = new QLabel(tr("Sorting... Please wait..."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Label1->setGeometry(12, 12, 200, 16);
  SortedNumLabel = new QLabel(QStringLiteral("0"), this);
  SortedNumLabel->setObjectName(QStringLiteral("SortedNumLabel"));
  SortedNumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SortedNumLabel->setGeometry(12, 34, 90, 16);
  Label3 = new QLabel(tr("sorted"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(106, 34, 60, 16);
  AdvGlowButton1 =
      new PictureButton(QStringLiteral("AdvGlowButton1"), "Stop", QRect(206, 30, 86, 41), this);
  connect(AdvGlowButton1, &QPushButton::clicked, this, &TForm6::AdvGlowButton1Click);
  hide();
}

void TForm6::CloseFromRun() {
  done(QDialog::Accepted);
  hide();
}

void TForm6::ShowSortedCount(int count) { SortedNumLabel->setText(QString::number(count)); }

void TForm6::AdvGlowButton1Click() { emit StopAsked(); }

// Escape and the window manager's close both land here; only the run may close the dialog.
void TForm6::reject() {}

}  // namespace kestrova
