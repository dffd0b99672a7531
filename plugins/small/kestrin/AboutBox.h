#pragma once
// TfrmAboutBox: the about box. On show it lists the user, the database, the
// private folder and the program file's version information, shows the
// database version of the settings store and asks the update server for the
// published version.
#include <QColor>
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
struct TSysPrm;

// What the about box says about the published version V.
struct TUpdateNote {
  QString Text;
  QColor Color;
};
// V newer than the program: red, naming V and the site; V not newer: the
// program is up to date; no V: no connection. Versions compare as numbers.
TUpdateNote UpdateNoteFor(const QString& published, const QString& programVersion, const QString& siteUrl);

class TfrmAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TfrmAboutBox(QWidget* parent = nullptr);

  void SetProductName(const QString& name) { FProductName = name; }
  void SetSysPrm(TSysPrm* sysPrm) { FSysPrm = sysPrm; }
  // Fills the box (run on its first show).
  void FormShow();

  QLabel* lblProductName;
  QLabel* lblPrgVers;
  QLabel* lblDBVers;
  QPlainTextEdit* memInfo;
  QLabel* lblVersionUpdate;
  QPushButton* btnOk;

protected:
  void showEvent(QShowEvent* event) override;
  // Escape presses OK, as the box's one button is also its cancel button.
  void keyPressEvent(QKeyEvent* event) override;

private:
  QString FProductName;
  TSysPrm* FSysPrm = nullptr;
  bool FShown = false;
};
