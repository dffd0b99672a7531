/*
 * Edits one treatment service by copying it between the data module's service entity and five
 * classifier lists plus a check box. FormShow fills the lists and selects the stored ids, then
 * ApplyTypeRule opens the lists that belong to the service type and empties the others. Choosing
 * another type stores it in the entity first, since the rule reads the type from there and not
 * from the box. Ok copies every control back, checks the type and posts.
 */
#include "PrsSlOncUslEdt.h"

#include "AppProcObj.h"
#include "DMPrsSlOncEdt.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UnPersSlOncUsl.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <tuple>
#include <utility>

TfrmPrsSlOncUslEdt::TfrmPrsSlOncUslEdt(QWidget* owner)
    : TfrmPrsSlOncPartEdt(owner, "frmPrsSlOncUslEdt",
                          QStringLiteral("Сведения об услуге при лечении онкологического заболевания")) {
  cmbBxOncUslTp = AddList("cmbBxOncUslTp", QStringLiteral("Тип услуги (N013):"), nullptr, QStringLiteral("Справочник N013"));
  cmbBxOncUslHTp = AddList("cmbBxOncUslHTp", QStringLiteral("Тип хирургического лечения (N014):"), &lblOncUslHTp,
                           QStringLiteral("Справочник N014"));
  cmbBxOncLnMdThr = AddList("cmbBxOncLnMdThr", QStringLiteral("Лекарственная терапия (N015):"), &lblOncLnMdThr,
                            QStringLiteral("Справочник N015"));
  cmbBxOncClMdThr = AddList("cmbBxOncClMdThr", QStringLiteral("Цикл лекарственной терапии (N016):"), &lblOncClMdThr,
                            QStringLiteral("Справочник N016"));
  cmbBxOncRdThrTp = AddList("cmbBxOncRdThrTp", QStringLiteral("Тип лучевой терапии (N017):"), &lblOncRdThrTp,
                            QStringLiteral("Справочник N017"));
  chBxPptr = new QCheckBox(QStringLiteral("Проведение профилактики тошноты и рвотного рефлекса"), this);
  chBxPptr->setObjectName(QStringLiteral("chBxPptr"));
  AddRow(QString(), chBxPptr);
  FinishLayout(true);
  // Qt emits activated for a user's choice and not for a selection made in code, so FormShow has
  // to apply the rule itself.
  connect(cmbBxOncUslTp, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxOncUslTpClick(); }); });
  resize(640, 260);
}

void TfrmPrsSlOncUslEdt::FormShow() {
  TPrsSlOncUsl* u = Dm->PrsSlOncUsl;
  TAppProcObj procs(DtMdObj);
  using TFill = bool (TAppProcObj::*)(bool, const QDate&, TStringList&);
  // Each row ties a box to the method that fills it and to the id to select, so box, classifier
  // and value must stay matched.
  const std::tuple<QComboBox*, TFill, QVariant> lists[] = {
      {cmbBxOncUslTp, &TAppProcObj::FillOncUslTpLst, QVariant(int(u->OncUslTpId()))},
      {cmbBxOncUslHTp, &TAppProcObj::FillOncUslHTpLst, u->OncUslHTpId()},
      {cmbBxOncLnMdThr, &TAppProcObj::FillOncLnMdThrLst, u->OncLnMdThrId()},
      {cmbBxOncClMdThr, &TAppProcObj::FillOncClMdThrLst, u->OncClMdThrId()},
      {cmbBxOncRdThrTp, &TAppProcObj::FillOncRdThrTpLst, u->OncRdThrTpId()}};
  for (const auto& [box, fill, value] : lists) {
    TStringList list;
    (procs.*fill)(true, Dm->RefDate(), list);
    // The box takes over the objects, so the local list can go at the end of each pass.
    FillList(box, list);
    ListSelect(box, value);
  }
  chBxPptr->setChecked(u->Pptr());
  // Has to follow the loop, which would otherwise select values again in lists the rule has
  // emptied.
  ApplyTypeRule();
}

void TfrmPrsSlOncUslEdt::ApplyTypeRule() {
  const int tp = Dm->PrsSlOncUsl->OncUslTpId();
  // Which of surgical type, drug line, drug cycle and radiation type the type opens.
  const bool open[4] = {tp == 1, tp == 2, tp == 2, tp == 3 || tp == 4};
  const std::pair<QLabel*, QComboBox*> parts[4] = {
      {lblOncUslHTp, cmbBxOncUslHTp}, {lblOncLnMdThr, cmbBxOncLnMdThr}, {lblOncClMdThr, cmbBxOncClMdThr},
      {lblOncRdThrTp, cmbBxOncRdThrTp}};
  for (int i = 0; i < 4; ++i) {
    parts[i].first->setEnabled(open[i]);
    parts[i].second->setEnabled(open[i]);
    // With no item selected ListVar gives Null, so on Ok a closed list clears its id in the
    // entity. After a change from type 1 to 3 the surgical type is stored as Null.
    if (!open[i]) parts[i].second->setCurrentIndex(-1);
  }
}

void TfrmPrsSlOncUslEdt::cmbBxOncUslTpClick() {
  if (cmbBxOncUslTp->currentIndex() > 0) Dm->PrsSlOncUsl->SetOncUslTpId(qint16(ListId(cmbBxOncUslTp)));
  ApplyTypeRule();
}

void TfrmPrsSlOncUslEdt::btnOkClick() {
  TPrsSlOncUsl* u = Dm->PrsSlOncUsl;
  u->SetOncUslTpId(qint16(ListId(cmbBxOncUslTp)));
  u->SetOncUslHTpId(ListVar(cmbBxOncUslHTp));
  u->SetOncLnMdThrId(ListVar(cmbBxOncLnMdThr));
  u->SetOncClMdThrId(ListVar(cmbBxOncClMdThr));
  u->SetOncRdThrTpId(ListVar(cmbBxOncRdThrTp));
  u->SetPptr(chBxPptr->isChecked());
  // ListId returns -1 for an unselected type; raising before PostEntity keeps such a row from
  // being written.
  if (u->OncUslTpId() == -1) throw Exception(QStringLiteral("Значение \"Тип услуги\" не выбрано!"));
  PostEntity(u);
  SetModalResult(QDialog::Accepted);
}
