#pragma once

#include <QLabel>

namespace kestrova {

// A page's title picture ("Step 1. ..."): the step's words in the header's look.
class PageHeader : public QLabel {
  Q_OBJECT
 public:
  PageHeader(const QString& objectName, const QString& title, const QRect& geometry,
             QWidget* parent);
};

// The 24 x 24 help icon at a page's top right; clicking it opens the help page.
class HelpIcon : public QLabel {
  Q_OBJECT
 public:
  HelpIcon(const QString& objectName, const QPoint& position, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace kestrova
