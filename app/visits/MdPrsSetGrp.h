#pragma once
// TfrmMdPrsSetGrp "Выбор группы специалистов": the modal check list of the
// specialists of a department valid on a date, each standing for his own
// staff set. The caller's list of staff-set ids ticks the lines at show and
// is rewritten with the ticked ones on OK; Cancel leaves it as it was.
#include "FormBase.h"

#include <QDate>

class QPushButton;
class QShowEvent;
class TDtMdPersVisEdt;
class TStringList;
class TframeChLstBox;

class TfrmMdPrsSetGrp : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmMdPrsSetGrp(QWidget* owner = nullptr);
  ~TfrmMdPrsSetGrp() override;

  void SetDtMdPersVisEdt(TDtMdPersVisEdt* dm) { FDm = dm; }
  void SetPodrId(int podrId) { FPodrId = podrId; }
  void SetOnDate(const QDate& date) { FOnDate = date; }
  // The caller's ids as text (not owned).
  void SetIdLst(TStringList* ids) { FIdLst = ids; }
  // The lines with their TMdPrsSetGrpItm objects; after OK each says whether it was ticked.
  const TStringList& Items() const { return *FItems; }

  void FormShow();
  void btnOkClick();
  void btnCancelClick();

  TframeChLstBox* frameChLstBox;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TDtMdPersVisEdt* FDm = nullptr;
  TStringList* FIdLst = nullptr;
  TStringList* FItems;  // the lines with their TMdPrsSetGrpItm objects, owned
  QDate FOnDate;
  int FPodrId = -1;
};
