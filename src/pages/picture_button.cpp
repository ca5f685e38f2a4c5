#include "pages/picture_button.h"

#include <QIcon>
#include <QStringView>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "pages/look_resources.h"

namespace kestrova {
namespace {

enum class Placement { BeforeWords, AfterWords, Alone };

struct FaceArt {
  QStringView face;
  const char* picture;
  Placement placement;
};

constexpr FaceArt kFaces[] = {
    {u"Add folder", ":/icons/folder-add.svg", Placement::BeforeWords},
    {u"Delete selected", ":/icons/bin.svg", Placement::BeforeWords},
    {u"Next step", ":/icons/next.svg", Placement::AfterWords},
    {u"Back", ":/icons/back.svg", Placement::BeforeWords},
    {u"Select folder", ":/icons/folder.svg", Placement::BeforeWords},
    {u"\u2715", ":/icons/cross.svg", Placement::Alone},
    {u"Start sorting", ":/icons/start.svg", Placement::BeforeWords},
    {u"Cancel", ":/icons/cancel.svg", Placement::BeforeWords},
    {u"Stop", ":/icons/stop.svg", Placement::BeforeWords},
};

// The tall buttons at the foot of a page get larger words and pictures (style sheet
// property "large"); the small ones beside a field or list keep the page's size.
constexpr int kLargeButtonHeight = 36;

}  // namespace

PictureButton::PictureButton(const QString& objectName, const QString& face, const QRect& geometry,
                             QWidget* parent)
    : QPushButton(face, parent) {
  LoadLookResources();
  setObjectName(objectName);
  setAccessibleName(face);
  setGeometry(geometry);
  setCursor(Qt::PointingHandCursor);

  const bool large = geometry.height() >= kLargeButtonHeight;
  setProperty("large", large);
  for (const FaceArt& art : kFaces) {
    if (art.face != face) continue;
    setIcon(QIcon(QString::fromLatin1(art.picture)));
    pictureOnly_ = art.placement == Placement::Alone;
    // The right-to-left direction puts the icon after the words, as the arrow of a
    // "next" face reads.
    if (art.placement == Placement::AfterWords) setLayoutDirection(Qt::RightToLeft);
    break;
  }
  const int side = pictureOnly_ ? geometry.height() - 9 : (large ? 24 : 16);
  setIconSize(QSize(side, side));
}

QSize PictureButton::sizeHint() const {
  if (!pictureOnly_) return QPushButton::sizeHint();
  ensurePolished();
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  return style()->sizeFromContents(QStyle::CT_PushButton, &option, iconSize(), this);
}

void PictureButton::paintEvent(QPaintEvent* event) {
  if (!pictureOnly_) {
    QPushButton::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace kestrova
