/*
 * Lets the user pick a record template and tick the items of it to use. SelectEPMRTp loads the
 * templates into a local list, hands the dialog pointers into it and copies the choice back only
 * after OK. Within the dialog, showing it or picking a template ends in CmbBoxClick, which
 * rebuilds the item list and restores the ticks from EPMRTpItmIds. That string holds ids joined by
 * commas, or "-1" for the whole template.
 */
#include "PrmEPMRTp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UframeChLstBox.h"
#include "UframeCmbBox.h"

TfrmPrmEPMRTp::TfrmPrmEPMRTp(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmEPMRTp"));
  setWindowTitle(QStringLiteral("Выбор шаблона ЭПМЗ"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  frameEPMRTp = new TframeCmbBox(this);
  frameEPMRTp->setObjectName(QStringLiteral("frameEPMRTp"));
  frameEPMRTp->lblHead->setText(QStringLiteral("Список шаблонов ЭПМЗ:"));
  main->addWidget(frameEPMRTp);
  frameEPMRTpItm = new TframeChLstBox(this);
  frameEPMRTpItm->setObjectName(QStringLiteral("frameEPMRTpItm"));
  frameEPMRTpItm->lblHead->setText(QStringLiteral("Состав шаблона ЭПМЗ:"));
  main->addWidget(frameEPMRTpItm, 1);
  auto* row = new QHBoxLayout();
  row->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ок"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) row->addWidget(b);
  main->addLayout(row);
  // activated comes only from a choice by the user, so setting the index in code does not reach
  // CmbBoxClick; showEvent therefore calls it itself.
  connect(frameEPMRTp->CmbBox, QOverload<int>::of(&QComboBox::activated), this, [this] { RunClick([this] { CmbBoxClick(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 460);
}

TfrmPrmEPMRTp::~TfrmPrmEPMRTp() = default;

void TfrmPrmEPMRTp::SetTemplates(TStringList* list) {
  FTemplates = list;
  frameEPMRTp->CmbBox->clear();
  // A null list just leaves the box empty, and btnOkClick then refuses with its message.
  if (!list) return;
  // The list keeps the objects; the box only points at them.
  for (int i = 0; i < list->Count(); ++i) CmbBxAddItem(frameEPMRTp->CmbBox, list->Strings(i), list->Objects(i));
}

void TfrmPrmEPMRTp::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring a minimized window.
  // Refilling then would throw away the ticks set so far.
  if (event->spontaneous()) return;
  SelectCmbBxItem(frameEPMRTp->CmbBox, EPMRTpId);
  // When EPMRTpId matches no entry, as with the default -1, the first template is taken so that
  // the item list does not start empty.
  if (frameEPMRTp->CmbBox->currentIndex() < 0 && frameEPMRTp->CmbBox->count() > 0) frameEPMRTp->CmbBox->setCurrentIndex(0);
  RunClick([this] { CmbBoxClick(); });
}

void TfrmPrmEPMRTp::FillEPMRTpItmLst(int tpId) {
  TCheckListBox* box = frameEPMRTpItm->chLstBox;
  // The box goes first: its rows point at the same TObjVar objects that FItems holds.
  box->clear();
  FItems.Clear();
  TIBSQL* q = DtMdObj->RunShared(
      QStringLiteral("SELECT ETpItm.EPMRTPITM_ID, ETpItm.EPMRTPITM_LEV, U.USL_CDE, U.USL_NAME, CAST(CASE WHEN "
                     "(ETpItm.EPMRIND_ID IS NULL) THEN ETpItm.EPMRTPITM_NAME ELSE EInd.EPMRIND_NAME END AS VARCHAR(80)) AS "
                     "EPMRTPITM_NAME FROM GET_EPMRTPITM_TREE(:TP) ETpItmTree LEFT OUTER JOIN EPMRTPITM ETpItm ON "
                     "(ETpItm.EPMRTPITM_ID = ETpItmTree.EPMRTPITM_ID_OUT) LEFT OUTER JOIN USL U ON (U.USL_CD = ETpItm.USL_ID) "
                     "LEFT OUTER JOIN EPMRIND EInd ON (EInd.EPMRIND_ID = ETpItm.EPMRIND_ID)"),
      {{"TP", tpId}}, false);
  for (; !q->Eof(); q->Next()) {
    // Depth in the tree is shown by five spaces per level: level 2 with the name X gives ten
    // spaces and then X.
    QString text = QString(5 * q->Fields(1).AsInteger(), QLatin1Char(' ')) + q->Fields(4).AsString();
    // The two-argument arg fills both places in one pass, so a percent sign inside the code cannot
    // be taken for a place marker.
    if (!q->Fields(2).IsNull()) text += QStringLiteral(" (%1, %2)").arg(q->Fields(2).AsString(), q->Fields(3).AsString());
    auto* v = new TObjVar(q->Fields(0).AsInteger());
    FItems.AddObject(text, v);
    box->AddItem(text, v);
  }
  q->Close();
}

void TfrmPrmEPMRTp::CmbBoxClick() {
  const int i = frameEPMRTp->CmbBox->currentIndex();
  if (i >= 0) {
    EPMRTpId = ObjectValue(CmbBxItemObject(frameEPMRTp->CmbBox, i)).toInt();
    FillEPMRTpItmLst(EPMRTpId);
  }
  // With "-1" the rows stay as AddItem made them. Otherwise the same id list is applied again to
  // whichever template is picked, because this method does not change it.
  if (EPMRTpItmIds.trimmed() != QLatin1String("-1")) CheckChLstBxItemsByCsv(frameEPMRTpItm->chLstBox, EPMRTpItmIds);
}

void TfrmPrmEPMRTp::btnOkClick() {
  try {
    const int i = frameEPMRTp->CmbBox->currentIndex();
    // Both refusals are thrown and caught below, so the message is shown and the dialog stays open
    // for another try.
    if (i < 0) throw Exception(QStringLiteral("Не выбран шаблон ЭПМЗ!"));
    EPMRTpId = ObjectValue(CmbBxItemObject(frameEPMRTp->CmbBox, i)).toInt();
    TCheckListBox* box = frameEPMRTpItm->chLstBox;
    QStringList ids;
    for (int k = 0; k < box->Count(); ++k)
      if (box->Checked(k)) ids << static_cast<TObjVar*>(box->ItemObject(k))->Value.toString();
    if (ids.isEmpty()) throw Exception(QStringLiteral("Не выбран состав шаблона ЭПМЗ!"));
    // Ticking 7 of 7 rows stores "-1", while ticking rows 12 and 15 out of 7 stores "12, 15".
    // SelectEPMRTp returns this text unchanged.
    EPMRTpItmIds = ids.size() == box->Count() ? QStringLiteral("-1") : ids.join(QStringLiteral(", "));
    accept();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Выбор шаблона ЭПМЗ не выполнен"), e);
  }
}

bool SelectEPMRTp(TDtMdObj* dtMdObj, quint8 kind, int visMdCd, int auxId, int prsUslId, int& tpId, QString& itmIds,
                  const std::function<int(QDialog*)>& exec) {
  (void)auxId;
  // Declared before the dialog, so it is destroyed after it; the combo box points at the objects
  // of this list.
  TStringList list(true);
  TAppProcObj proc(dtMdObj);
  const QDate workDate = gPrivVar && gPrivVar->DtWork.isValid() ? gPrivVar->DtWork : QDate::currentDate();
  // A tpId of -1 asks for the templates that fit the binding and the work date; any other value
  // loads the list by that id.
  const bool filled = tpId == -1 ? proc.FillEPMRTpLst(false, kind, visMdCd, prsUslId, workDate, list)
                                 : proc.FillEPMRTpByIdLst(tpId, list);
  // When filling fails no dialog appears, and tpId and itmIds keep the caller's values, just as on
  // Cancel.
  if (!filled) return false;
  auto d = std::unique_ptr<TfrmPrmEPMRTp>(TFormBase::CreateObj<TfrmPrmEPMRTp>(nullptr, dtMdObj));
  d->SetTemplates(&list);
  d->EPMRTpId = tpId;
  d->SetEPMRTpItmIds(itmIds.isEmpty() ? QStringLiteral("-1") : itmIds);
  const int result = exec ? exec(d.get()) : d->exec();
  if (result != QDialog::Accepted) return false;
  tpId = d->EPMRTpId;
  itmIds = d->EPMRTpItmIds;
  return true;
}
