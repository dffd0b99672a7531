#pragma once
// TfrmRepPrm501: the period, the districts (united or each apart), a
// doctor and the doctors' specialities of a district report. Districts and
// specialities are typed as comma lists of ids or picked from their books.
#include "FormBase.h"

#include <QDate>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TAppProcObj;
class TDtMdQry;
class TframeDtBegDtEnd;

class TfrmRepPrm501 : public TFormBase {
  Q_OBJECT
public:
  TfrmRepPrm501(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRepPrm501() override;

  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void SetDoctId(int value) { DoctId = value; }
  void SetUchCdSet(const QString& value) { UchCdSet = value; }
  void SetMdSpcIdSet(const QString& value) { MdSpcIdSet = value; }
  void SetIsUchUnion(bool value) { IsUchUnion = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }
  // The capacities of the fields the opener writes the lists to.
  void SetMaxLens(int uchCdSet, int mdSpcIdSet) {
    UchCdSetMaxLen = uchCdSet;
    MdSpcIdSetMaxLen = mdSpcIdSet;
  }

  QDate DtBeg;
  QDate DtEnd;
  int DoctId = -1;
  QString UchCdSet;
  QString MdSpcIdSet;  // MDSPC_ID of the chosen specialities
  bool IsUchUnion = false;
  bool CloseAfterExecute = false;
  int UchCdSetMaxLen = 255;
  int MdSpcIdSetMaxLen = 4096;

  TframeDtBegDtEnd* frameDtBegDtEnd;
  QLineEdit* edUchCdSet;
  QToolButton* spBtnUchCdSet;
  QCheckBox* chBxUchUnion;
  QComboBox* cmbBxDoctCd;
  QLineEdit* edMedSpcCdSet;
  QToolButton* spBtnMedSpcCdSet;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

  void spBtnUchCdSetClick();
  void spBtnMedSpcCdSetClick();

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;  // FormHide
  // The lists are spliced into report statements later: only comma lists of
  // integers (or "-1") are taken; anything else is refused with the field's name.
  void btnOkClick();

private:
  std::unique_ptr<TDtMdQry> FDtMdQry;
  std::unique_ptr<TAppProcObj> FAppProcObj;
};
