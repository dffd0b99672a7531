#pragma once
// TfrmRequestItmEdt "Ввод условий труда": the harmful factors and kinds of
// work of a worker chosen from the two working-condition trees (leaves
// only), and for an item of a request also its record number, profession
// and head counts. OK stores the choice as shared sets (an existing set of
// the same members is reused) into the item, in one transaction.
#include <QDate>
#include <QVariant>

#include "FormBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;
class TClientDataSet;
class TDBGridEh;
class TDataSource;
class TDtMdObj;
class TDtMdRequestItm;
class TRqstItm;

// One tree with its search, its "Раскрыть все" and the list of chosen leaves.
class TWorkEnvPane : public QObject {
  Q_OBJECT
public:
  TWorkEnvPane(QWidget* owner, TClientDataSet* tree, const QString& chosenCaption);
  ~TWorkEnvPane() override;

  QWidget* Box;
  QLabel* lblFind;
  QLineEdit* edFind;
  QToolButton* btnFind;
  QToolButton* btnFindNext;
  QCheckBox* chBxExpandAll;
  TDBGridEh* dbgEhTree;
  QToolButton* btnSel;
  QToolButton* btnUnSel;
  QToolButton* btnUnSelAll;
  QListWidget* lstBxSel;

  // The chosen lines from the set (kind 0 or 1), or none for a Null set.
  void FillChosen(TDtMdRequestItm* dm, int kind, const QVariant& setId);
  QList<int> ChosenIds() const;
  // ">": the current leaf into the list (selected when already there).
  void SelectCurrent();
  void Find(bool fromFirst);
  void ExpandAll(bool on);
  void UpdateActions();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TClientDataSet* FTree;
  TDataSource* FSrc;
};

class TfrmRequestItmEdt : public TFormBase {
  Q_OBJECT
public:
  // Its own request-item data on the shared TDtMdObj.
  TfrmRequestItmEdt(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRequestItmEdt() override;

  void SetOnDate(const QDate& v) { FOnDate = v; }
  void SetRqstItm(TRqstItm* v) { FRqstItm = v; }
  void SetRqstId(const QVariant& v) { FRqstId = v; }
  TDtMdRequestItm* DtMd() const { return FDm; }

  void FormShow();
  void btnOkClick();
  // The profession typed, validated as required; false after its message.
  bool PrfsCdExit();
  void PrfsLookup();
  void CntClick();

  QWidget* pnlRqstHead;
  QLineEdit* edRecNmb;
  QLabel* lblCnt;
  QLineEdit* edPrfsCd;
  QToolButton* btnPrfsLookup;
  QLabel* lblPrfsName;
  TWorkEnvPane* FactHrm;
  TWorkEnvPane* WorkKnd;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool HasRqst() const;
  void ShowCnt();
  TDtMdRequestItm* FDm;
  TRqstItm* FRqstItm = nullptr;
  QVariant FRqstId;
  QDate FOnDate;
  bool FPrfsChanged = false;
};
