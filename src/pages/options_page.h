#pragma once

#include <QWidget>

namespace kestrova {

class PictureButton;
class PageHeader;
class HelpIcon;
class FolderStructureGroup;
class FileNameGroup;
struct SortOptions;

// Page 2: the folder structure and file name options. The options live in the controls
// of its two groups; a run copies them with FillOptions when it starts.
class TForm2 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent);

  // Copies the folder and name choices into the snapshot a run works from.
  void FillOptions(SortOptions& options) const;

  PageHeader* Image1 = nullptr;
  HelpIcon* Image3 = nullptr;
  FolderStructureGroup* GroupBox1 = nullptr;
  FileNameGroup* GroupBox2 = nullptr;
  PictureButton* BackBtn1 = nullptr;
  PictureButton* NexSteptBtn2 = nullptr;

 public slots:
  void BackBtn1Click();
  void NexSteptBtn2Click();
  void Image3Click();

 signals:
  void BackAsked();
  void NextAsked();
};

}  // namespace kestrova
