#pragma once
// TframeFileName: an output file name with its format (0 DBF, 1 XML). The
// owner sets the name and the format, FrameEnter shows them; FrameExit
// checks the name against the format and keeps both. The button asks for
// the name in a save dialog.
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QToolButton;

class TframeFileName : public QWidget {
  Q_OBJECT
public:
  explicit TframeFileName(QWidget* parent = nullptr);

  void SetFileName(const QString& name) { FileName = name; }
  void SetFileFormat(int format) { FileFormat = format; }
  void FrameEnter();
  // Raises "Не указано имя файла!", "Указан не DBF файл!" or "Указан не XML файл!".
  void FrameExit();
  // The extension of the format: "dbf" or "xml".
  static QString FormatExt(int format);

  QString FileName;
  int FileFormat = 0;

  QComboBox* cmbBxFileFormatShar;
  QLineEdit* edFileName;
  QToolButton* spBtnFileNameDBF;

private:
  void spBtnFileNameClick();
};
