#pragma once
// The initialisation page ("Инициализация БД": "Инициализировать" fills a
// database without users with its starting data, "Сохранить" writes the
// log) and the metadata page ("Метаданные": "Получить метаданные" shows the
// database's DDL, "Сохранить" writes it). Each operation asks the password
// first and stops the caller's other users of the connection (OnOperation).
#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class TDBManager;

// Writes text to a file picked in a save dialog (extension "sql", starting
// in dir); an existing file is replaced only after "Файл %s уже существует.
// Заменить?". The file written, empty when nothing was saved.
QString SaveTextToPickedFile(QWidget* parent, const QString& dir, const QString& text);

class TframeDBInit : public QWidget {
  Q_OBJECT
public:
  TframeDBInit(TDBManager* dbManager, const QString& saveDir, QWidget* owner = nullptr);
  // The password, the check whether the database has no users yet, the
  // scripts; their log in the memo.
  void InitClick();
  void SaveClick();
  QPlainTextEdit* memLog;
  QPushButton* btnInit;
  QPushButton* btnSave;
  std::function<void()> OnOperation;

private:
  TDBManager* FDBManager;
  QString FSaveDir;
};

class TframeMetaData : public QWidget {
  Q_OBJECT
public:
  TframeMetaData(TDBManager* dbManager, const QString& saveDir, QWidget* owner = nullptr);
  void GetClick();
  void SaveClick();
  QPlainTextEdit* memMetaData;
  QPushButton* btnGet;
  QPushButton* btnSave;
  std::function<void()> OnOperation;

private:
  TDBManager* FDBManager;
  QString FSaveDir;
};
