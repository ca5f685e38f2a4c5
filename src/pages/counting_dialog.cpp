#include "pages/counting_dialog.h"

#include <QLabel>

#include "pages/page_decor.h"
#include "pages/picture_button.h"

namespace kestrova {
namespace {

constexpr int kWidth = 304;
constexpr int kMargin = 10;

}  // namespace

CountingDialog::CountingDialog(const QString& objectName, const CountingDialogTexts& texts,
                               bool escapeStops, QWidget* parent)
    : QDialog(parent), working_(texts.Working), escapeStops_(escapeStops) {
  setObjectName(objectName);
  setWindowTitle(texts.Title);
  // A title bar without system menu, and so without a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(kWidth, texts.Height);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  // Two lines of text centred on the dialog's height, the button at its right.
  const int middle = texts.Height / 2;
  workingLabel_ = new QLabel(texts.Working, this);
  workingLabel_->setObjectName(QStringLiteral("workingLabel"));
  workingLabel_->setAccessibleName(texts.Working);
  workingLabel_->setStyleSheet(QStringLiteral("font-weight: bold;"));
  // Room above for a second line, which only a stage's longer words take.
  workingLabel_->setWordWrap(true);
  workingLabel_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  workingLabel_->setGeometry(kMargin, middle - 35, 200, 34);
  // The count ends just before the word after it.
  countLabel_ = new QLabel(QStringLiteral("0"), this);
  countLabel_->setObjectName(QStringLiteral("countLabel"));
  countLabel_->setAccessibleName(tr("Count"));
  countLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  countLabel_->setGeometry(kMargin, middle + 2, 120, 16);
  auto* counted = new QLabel(texts.Counted, this);
  counted->setObjectName(QStringLiteral("countedLabel"));
  counted->setAccessibleName(texts.Counted);
  counted->setGeometry(kMargin + 124, middle + 2, 60, 16);
  const QSize button = texts.ButtonSize;
  auto* stopButton = new PictureButton(
      QStringLiteral("stopButton"), texts.ButtonFace,
      QRect(QPoint(kWidth - kMargin - button.width(), (texts.Height - button.height()) / 2),
            button),
      this);
  connect(stopButton, &QPushButton::clicked, this, &CountingDialog::StopAsked);
  hide();
}

void CountingDialog::ShowCount(int count) {
  if (workingLabel_->text() != working_) workingLabel_->setText(working_);
  countLabel_->setText(QString::number(count));
}

void CountingDialog::ShowStage(const QString& stage) { workingLabel_->setText(stage); }

void CountingDialog::CloseAtEnd() {
  if (isVisible()) done(QDialog::Accepted);
}

void CountingDialog::reject() {
  if (escapeStops_) emit StopAsked();
}

void CountingDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
}

}  // namespace kestrova
