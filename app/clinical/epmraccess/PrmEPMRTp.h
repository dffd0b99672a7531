#pragma once
// "Выбор шаблона ЭПМЗ": the template of a new record and the items of it
// the record will hold (a check list of its item tree).
#include "FormBase.h"

#include "StrList.h"

class QPushButton;
class TDtMdObj;
class TframeChLstBox;
class TframeCmbBox;

class TfrmPrmEPMRTp : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmEPMRTp(QWidget* owner = nullptr);
  ~TfrmPrmEPMRTp() override;

  void SetEPMRTpItmIds(const QString& value) { EPMRTpItmIds = value; }
  // The templates to choose from (entries with a TObjVar of the id; not owned).
  void SetTemplates(TStringList* list);
  void FillEPMRTpItmLst(int tpId);
  void CmbBoxClick();
  void btnOkClick();

  int EPMRTpId = -1;
  QString EPMRTpItmIds = QStringLiteral("-1");

  TframeCmbBox* frameEPMRTp;
  TframeChLstBox* frameEPMRTpItm;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TStringList FItems{true};
  TStringList* FTemplates = nullptr;
};

// The template choice: templates of the binding (kind 0 visit, 2 booking,
// 3 any valid on the work date) or the one of tpId; on OK tpId and itmIds
// take the choice. The dialog is shown through exec (tests answer it).
bool SelectEPMRTp(TDtMdObj* dtMdObj, quint8 kind, int visMdCd, int auxId, int prsUslId, int& tpId, QString& itmIds,
                  const std::function<int(QDialog*)>& exec = nullptr);
