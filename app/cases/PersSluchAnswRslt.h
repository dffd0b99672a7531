#pragma once
// TfrmPersSluchAnswRslt "Результаты анкетирования": one result row per
// question group of an examination case. "Анализ анкеты" rewrites every
// row from the stored answers (only when the questionnaire is filled and
// every question answered); the rows may be corrected by hand, then
// "Применить" or OK writes them.
#include "PersSluchAnsw.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class TfrmPersSluchAnswRslt : public TfrmPersSluchAnswBase {
  Q_OBJECT
public:
  explicit TfrmPersSluchAnswRslt(QWidget* owner = nullptr);
  ~TfrmPersSluchAnswRslt() override;

  void actOkExecute();
  void actRefreshExecute();
  void actPrintExecute();
  void actPrsSlAnswRsltExecExecute();
  void actPrsSlAnswRsltApplyExecute();
  void UpdateActions() override;

  TDBGridEh* dbgEhPrsSlAnswRslt;
  QLabel* lblDsName;
  QAction* actLookup = nullptr;
  QAction* actRefresh = nullptr;
  QAction* actPrint = nullptr;
  QAction* actPrsSlAnswRsltExec = nullptr;
  QAction* actPrsSlAnswRsltApply = nullptr;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  TIBQuery* Edited() const override;

private:
  void BuildControls();
  // The indication column: the empty entry, then every indication in table order.
  void BuildIndications();
  void ShowColumns();

  bool FShown = false;
  std::vector<QVariant> FIndcIds;
  QStringList FIndcNames;
};
