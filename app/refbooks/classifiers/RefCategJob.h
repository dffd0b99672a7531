#pragma once
// TfrmRefCategJob: the categories of work or study, one level at a time:
// "Следующий уровень" (or a double click) enters the current category,
// "Предыдущий уровень" returns to the level above on the entered category,
// and the path list "Состояние предыдущего уровня" returns to any level
// passed; the whole tree is exported as XML.
#include "RefClassifier.h"

class QLabel;
class QListWidget;

class TfrmRefCategJob : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefCategJob(QWidget* owner = nullptr);
  ~TfrmRefCategJob() override;
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;

  void actLevelDownExecute();
  void actLevelUpExecute();
  // A double click on a path entry: back to the level it was entered from.
  void lstBxPathDblClick(int entry);
  void actDataExportExecute();
  void UpdateLevelActions();

  // One level descended: its caption, the parent before, the entered category, the depth before.
  struct TPathEntry {
    QString Caption;
    QVariant ParentId;
    QVariant Id;
    qint16 Level;
  };
  std::vector<TPathEntry> Path;
  QListWidget* lstBxPath;
  QLabel* lblDescr;

private:
  void GoTo(const QVariant& parentId, const QVariant& keyValue, qint16 level);
  void ShowDescr();
};
