#pragma once
// TfrmGetStatPres ("Status Preasens"): the status praesens findings of a
// 024 visit ticked in three linked grids, one per level of the tree (Space
// toggles the current row), the ticked ones shown as indented text
// ("Просмотр"), the findings of a healthy child ticked by "Здоров" (stored
// only by "Ok").
#include "GetVisSet.h"

class QPlainTextEdit;
class QPushButton;
class TDBGridEh;
class TDataSource;
class TDtMdGetStatPres;

class TfrmGetStatPres : public TfrmGetVisSet {
  Q_OBJECT
public:
  explicit TfrmGetStatPres(QWidget* owner = nullptr);
  ~TfrmGetStatPres() override;
  TDtMdGetStatPres* DtMd();
  void btnHealthyClick();
  void btnPreviewClick();
  // Space in a grid: toggles its current row.
  void ToggleRow(int level);

  TDBGridEh* dbgStatPres[3];
  TDataSource* dSrcStatPres[3];
  QPlainTextEdit* memStatPres;
  QPushButton *btnHealthy, *btnPreview;

protected:
  void Load() override;
  bool Save() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void UpdateThirdGrid();
  TDtMdGetStatPres* FDm = nullptr;
};
