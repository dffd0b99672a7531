#pragma once
// TframeDBArchCopy ("Архивация БД"): the backups (*.fbk) of the archive-copy
// folder; "Создать" makes one (checked by a test restore), "Удалить" deletes
// the selected one, "Восстановить" puts the database back from it. Each
// operation asks the password first.
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class TDBManager;

class TframeDBArchCopy : public QWidget {
  Q_OBJECT
public:
  explicit TframeDBArchCopy(TDBManager* dbManager, QWidget* owner = nullptr);
  // The labels from the settings, the list filled again.
  void Refresh();
  void FillList();
  void CreateClick();
  void DeleteClick();
  void RestoreClick();

  QLabel* lblDBFile;
  QLabel* lblArchDir;
  QListWidget* lstBxCopy;
  QPushButton* btnCreate;
  QPushButton* btnDelete;
  QPushButton* btnRestore;
  // Stops the other users of the one connection before an operation.
  std::function<void()> OnOperation;

private:
  void UpdateButtons();
  TDBManager* FDBManager;
};
