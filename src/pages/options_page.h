#pragma once

#include <QWidget>

namespace kestrova {

class FolderStructureGroup;
class FileNameGroup;
struct SortJob;
struct SortOptions;

// Page 2: the folder structure and file name options. The options live in the controls
// of its two groups; a run copies them with FillOptions when it starts. The job's photos
// are where the dialog of camera clocks finds the camera models.
class OptionsPage : public QWidget {
  Q_OBJECT
 public:
  OptionsPage(const SortJob& job, QWidget* parent);

  // Copies the folder, dating and name choices into the snapshot a run works from.
  void FillOptions(SortOptions& options) const;

 signals:
  void BackAsked();
  void NextAsked();

 private:
  FolderStructureGroup* folderGroup_;
  FileNameGroup* nameGroup_;
};

}  // namespace kestrova
