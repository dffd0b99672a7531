#pragma once
// TframeParams ("Параметры"): the settings of AdmVars.ini. Server, port and
// user name go back to the settings when their edit is left; the database
// file, the folders and the count when the page is applied ("Сохранить",
// leaving the page, closing the window). Leaving checks port, database file,
// Firebird folder and archive-copy folder in that order. TframeEmpty: the
// blank page.
#include <QWidget>

class QLineEdit;
class QPushButton;

class TframeEmpty : public QWidget {
  Q_OBJECT
public:
  explicit TframeEmpty(QWidget* owner = nullptr);
};

class TframeParams : public QWidget {
  Q_OBJECT
public:
  explicit TframeParams(QWidget* owner = nullptr);
  // The edits from the settings.
  void FillFromVars();
  // Every value into the settings; a count that is no number raises the
  // conversion error and changes nothing.
  void Apply();
  // The leave check: true when the page may be left (all set, or Yes to
  // "<message>\rВыйти все равно?"); No gives the focus back.
  bool CanLeave();
  // "Сохранить": the values applied to the settings (the window writes
  // AdmVars.ini when it closes).
  void btnSaveClick();

  QLineEdit* edServer;
  QLineEdit* edPort;
  QLineEdit* edFirebirdDir;
  QLineEdit* edDatabaseFileName;
  QLineEdit* edUserName;
  QLineEdit* edDBArchCopyDir;
  QLineEdit* edDBArchCopyCnt;
  QPushButton* btnSave;
};
