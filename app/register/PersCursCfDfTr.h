#pragma once
// The difficulty coefficients (КСЛП) of a course in a modal dialog over a
// list of the course edit module: TfrmPersCursCfDfLst is what both
// classifiers' dialogs share (navigator, grid "№ КСЛП" / "Значение" /
// "Наименование", the look-up of the number column, OK with the duplicate
// check); TfrmPersCursCfDfTr ("Список КСЛП (T016) курса лечения") shows the
// stored T016 rows only: that list is never written, so the dialog offers
// neither editing buttons nor the look-up. The caller reads the sum after OK.
#include "FormBase.h"

#include <QDate>

class QAction;
class QGroupBox;
class QPushButton;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSource;
class TDtMdPersCursEdt;
class TIBQuery;

class TfrmPersCursCfDfLst : public TFormBase {
  Q_OBJECT
public:
  ~TfrmPersCursCfDfLst() override;
  void SetDtMdPersCursEdt(TDtMdPersCursEdt* dm) { FDm = dm; }

  // Posts the row being edited, then the duplicate check: its failure is
  // raised (the dialog stays), success closes with OK.
  void actOkExecute();
  void actLookupExecute();
  void actLookupUpdate();

  QGroupBox* grBxPrsCsCfDfTr;
  TDBNavigatorExt* dbNavExtPrsCsCfDfTr;
  TDBGridEh* Grid;
  QPushButton *btnOk, *btnCancel;
  QAction *actOk, *actLookup;

protected:
  // What a classifier's dialog names: its caption, grid, the list's column
  // prefix ("CFDFTR" or "CFDFTR2") and whether the list can be edited.
  struct TKind {
    const char* Caption;
    const char* GridName;
    const char* Prefix;
    bool Editable;
  };
  TfrmPersCursCfDfLst(QWidget* owner, const TKind& kind);
  virtual TIBQuery* List() const = 0;
  virtual bool CheckDupl() = 0;
  virtual TIBQuery* LookupQry(const QDate& dt, quint16& keyIdx, QString& caption) = 0;

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  TDtMdPersCursEdt* FDm = nullptr;

private:
  QString Field(const char* suffix) const;
  TKind FKind;
  TDataSource* FSource;
};

class TfrmPersCursCfDfTr : public TfrmPersCursCfDfLst {
  Q_OBJECT
public:
  explicit TfrmPersCursCfDfTr(QWidget* owner);

protected:
  TIBQuery* List() const override;
  bool CheckDupl() override;
  TIBQuery* LookupQry(const QDate& dt, quint16& keyIdx, QString& caption) override;
};
