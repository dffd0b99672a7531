// TDtMdPers: the registration documents of a patient (the consents and the
// card pages printed through the user-report library) and the record of
// the blood-test referral blank.
#include "DMPers.h"

#include "AppType.h"
#include "BrindleProc.h"
#include "DMAddr.h"
#include "DMObj.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "PrmPrsRepres.h"
#include "RepPrm.h"
#include "RepPrmCheckLst.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "ViewHspLst.h"

#include <memory>

namespace {
// The user reports of the documents: by kind, for the patient and for a representative signing.
constexpr std::uint8_t cRepPrsConsent = 10, cRepPrsConsentPar = 11, cRepPrsConsentMed = 12,
                       cRepPrsConsentMedPar = 13, cRepPersCrd834 = 29, cRepPersCrd255 = 30;

// Runs on the object's database; the report takes its values from gReportPrm, which has to be
// filled before the call.
bool RunUserReport(TDtMdObj* obj, std::uint8_t kind) { return BrindleRunReport(obj->Database(), kind, 0, QString()); }
}  // namespace

// Builds two parallel lists in which RepId is the index into both. With two cards the consents get
// 0 and 1, the title pages 2 and 3, and the second page 4. PrintRgstrDocs relies on this match, so
// documents must be added through the helper below.
void TDtMdPers::GetRgstrDocs(QStringList& titles, std::vector<TRepPrm>& docs) {
  auto add = [&](const QString& title, int kind) -> TRepPrm& {
    titles << title;
    // The returned reference is valid only until the next document is added, because growing the
    // vector may move its elements. The card loop finishes with it before calling add again.
    TRepPrm& doc = docs.emplace_back();
    doc.RepId = int(docs.size()) - 1;
    doc.RepKind = kind;
    return doc;
  };
  add(QStringLiteral("Согласие на обработку персональных данных"), 1);
  add(QStringLiteral("Согласие на медицинское вмешательство"), 2);
  TIBQuery* crd = IBqryPersCrdEdt;
  if (crd->Active() && !crd->IsEmpty()) {
    // The card query is the one used for editing, so its position is saved before the walk and
    // restored afterwards.
    const TBookmark b = crd->GetBookmark();
    for (crd->First(); !crd->Eof(); crd->Next()) {
      TRepPrm& doc = add(QStringLiteral("Титульный лист медицинской карты №%1 (приказ №834н)")
                             .arg(crd->FieldByName(QStringLiteral("C_PRSCRD_NMB_EXT"))->AsString()),
                         3);
      // The card's keys are copied into the document, so printing later does not depend on which
      // card row is current. An empty department becomes -1.
      doc.PodrId = int(VarToIntDef(crd->FieldValue(QStringLiteral("PODR_ID")), -1));
      doc.CrdNmb = VarToStr(crd->FieldValue(QStringLiteral("PRSCRD_NMB")));
      doc.CrdSuffCd = VarToStr(crd->FieldValue(QStringLiteral("PRSCRD_SUFF_CD")));
    }
    if (crd->BookmarkValid(b)) crd->GotoBookmark(b);
  }
  add(QStringLiteral("Страница 2 медицинской карты"), 4);
}

// Offers the documents for ticking, then prints the chosen ones in list order, whatever the order
// of the returned ids.
void TDtMdPers::PrintRgstrDocs() {
  QStringList titles;
  std::vector<TRepPrm> docs;
  GetRgstrDocs(titles, docs);
  TStringList items;
  for (const TRepPrm& doc : docs) {
    // The items are allocated here and merely attached to the list, so both ways out of the dialog
    // block free them with StringsFreeObjects.
    auto* item = new TChLstBxItm;
    item->Id = doc.RepId;
    items.AddObject(titles[doc.RepId], item);
  }
  QString chosen;
  {
    // The dialog works on a pointer to items and is destroyed at the end of this block, before the
    // list's objects are freed on the accepted path.
    std::unique_ptr<TfrmRepPrmCheckLst> dlg(TFormBase::CreateObj<TfrmRepPrmCheckLst>(nullptr, DtMdObj));
    dlg->SetItems(&items);
    // No document has the id -1, as numbering starts at 0, so this value preselects none of them.
    dlg->SetIdSet(QStringLiteral("-1"));
    dlg->SetValueName(QStringLiteral("Список документов для печати"));
    dlg->SetIsAllExplicit(true);
    dlg->SetShowCloseAfterExecute(false);
    const bool ok = dlg->exec() == QDialog::Accepted;
    if (ok) chosen = dlg->IdSet;
    if (!ok) {
      StringsFreeObjects(items);
      return;
    }
  }
  StringsFreeObjects(items);
  // The choice comes back as comma-separated ids: "0, 3" marks the first and fourth documents.
  // Empty pieces are skipped, and numbers outside the list are ignored.
  for (const QString& id : chosen.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const int n = id.trimmed().toInt();
    if (n >= 0 && n < int(docs.size())) docs[n].IsChosen = true;
  }
  // The result of each print is not examined, so cancelling the dialog of one consent does not
  // hold back the remaining documents.
  for (const TRepPrm& doc : docs)
    if (doc.IsChosen) PrintRgstrDoc(doc, titles[doc.RepId]);
}

// Fills the global gReportPrm for the document kind and runs its report. False means the consent
// dialog was cancelled or the kind is unknown; true means the report was started, whatever
// RunUserReport returned.
bool TDtMdPers::PrintRgstrDoc(const TRepPrm& doc, const QString& title) {
  TReportPrm& prm = gReportPrm;
  switch (doc.RepKind) {
    case 1:
    case 2: {
      std::unique_ptr<TfrmPrmPrsRepres> dlg(TFormBase::CreateObj<TfrmPrmPrsRepres>(nullptr, DtMdObj));
      // gReportPrm outlives a single print, so the representative is reset first; the branch for
      // the patient's own signature leaves it at -1.
      prm.PrsRepresId = -1;
      // No case and no contract of an earlier print: slot 69 would print that contract's payer.
      prm.PrsSlId.Set(VarNull());
      prm.CntrctId.Set(VarNull());
      dlg->setWindowTitle(title);
      dlg->SetPerson(Person);
      // The duplex setting is read from the shared parameters and written back after acceptance,
      // so the next dialog starts with the last accepted choice.
      dlg->SetDuplexPrint(prm.IsDuplexPrint);
      if (dlg->exec() != QDialog::Accepted) return false;
      prm.PrsCd = Person->Id();
      prm.DtRep = DateToPrm(dlg->DtConsent());
      prm.IsDuplexPrint = dlg->IsDuplexPrint();
      // A subject kind of 0 is the patient signing himself; any other value takes the
      // representative from the dialog and switches to the matching "Par" report.
      if (dlg->SubjKind() == 0) {
        RunUserReport(DtMdObj, doc.RepKind == 1 ? cRepPrsConsent : cRepPrsConsentMed);
      } else {
        prm.PrsRepresId = dlg->PrsCdRepres();
        RunUserReport(DtMdObj, doc.RepKind == 1 ? cRepPrsConsentPar : cRepPrsConsentMedPar);
      }
      return true;
    }
    case 3:
      prm.PrsCd = Person->Id();
      prm.PodrId = doc.PodrId;
      prm.PrsCrdNmb.Set(doc.CrdNmb);
      prm.PrsCrdSuffCd.Set(doc.CrdSuffCd);
      prm.PageNmb = 1;
      RunUserReport(DtMdObj, cRepPersCrd834);
      return true;
    case 4:
      prm.PrsCd = Person->Id();
      // The card fields are emptied because a title page printed just before leaves its
      // department, number and suffix in the shared parameters.
      prm.PodrId = -1;
      prm.PrsCrdNmb.Set(QString());
      prm.PrsCrdSuffCd.Set(QString());
      prm.PageNmb = 2;
      RunUserReport(DtMdObj, cRepPersCrd255);
      return true;
    default:
      return false;
  }
}

namespace {
// "<number><letter>" of a house part; empty when both are.
QString HousePart(TDataSet* ds, const char* nmb, const char* lit) {
  // VarToStr turns a null into an empty text, so "12" with "А" gives "12А" and "12" without a
  // letter stays "12".
  return VarToStr(ds->FieldValue(QLatin1String(nmb))) + VarToStr(ds->FieldValue(QLatin1String(lit)));
}

QString JoinLocality(const TAddrParts& p) {
  QString text = p.RgnName;
  if (!text.isEmpty() && !p.TownName.isEmpty()) text += QStringLiteral(", ");
  text += p.TownName;
  if (!p.TownName.isEmpty() && !p.NaspnName.isEmpty()) text += QStringLiteral(", ");
  return text + p.NaspnName;
}
}  // namespace

void TDtMdPers::FillHspLstData(TPrsDirData& data) {
  // Reads the current row of the patient query, which has to be open on the patient concerned.
  TDataSet* q = IBqryPers;
  auto text = [q](const char* f) { return VarToStr(q->FieldValue(QLatin1String(f))); };
  // Since slot 12 is not a text, indexes shift after it: t[10] is slot 11, while t[11] is already
  // slot 13 and t[21] is slot 23.
  auto& t = data.Texts;  // slots 1 to 11 and 13 to 23; slot 12 is TickPair
  t[0] = gGlbVar ? gGlbVar->LpuCd : QString();
  t[1] = gGlbVar ? gGlbVar->LpuNameSh : QString();
  t[2] = t[3] = QStringLiteral("0");
  t[4] = text("PRS_CD");
  // The birth date is split into day, month and year for three separate slots; an invalid QDate
  // formats as an empty text in each.
  const QDate birth = q->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate();
  t[5] = birth.toString(QStringLiteral("dd"));
  t[6] = birth.toString(QStringLiteral("MM"));
  t[7] = birth.toString(QStringLiteral("yyyy"));
  t[8] = text("PRS_SURNAME");
  t[9] = text("PRS_NAME");
  t[10] = text("PRS_PATRONYMIC");
  data.TickPair = text("PRS_SEX") == QStringLiteral("М");
  t[11] = QStringLiteral("Z00");
  t[12] = QStringLiteral("8");
  TAddrParts parts;
  // A coded registration address is unpacked through its address and street ids; without an
  // address id the typed description is split into the same parts.
  if (!VarIsNull(q->FieldValue(QStringLiteral("ADDR_ID_REG"))))
    FAddrSrv->UnpackKladrAddr(q->FieldValue(QStringLiteral("ADDR_ID_REG")), q->FieldValue(QStringLiteral("STRT_ID_REG")),
                              parts);
  else
    TDtMdAddr::SplitAddrDescr(text("PRS_ADDR_REG"), parts);
  t[13] = JoinLocality(parts);
  t[14] = parts.StrtName;
  t[15] = HousePart(q, "PRS_HS_NMB_REG", "PRS_HS_LIT_REG");
  t[16] = HousePart(q, "PRS_CRPS_NMB_REG", "PRS_CRPS_LIT_REG");
  t[17] = HousePart(q, "PRS_STRN_NMB_REG", "PRS_STRN_LIT_REG");
  t[18] = text("PRS_KV_REG");
  // Cleared beforehand, so a patient without an open policy list or without policies gets blanks
  // rather than values left in data.
  t[19] = t[20] = t[21] = QString();
  TIBQuery* ins = IBqryPersIns;
  if (ins->Active() && !ins->IsEmpty()) {
    // The first policy in the query's order is the one printed. This moves the query's position,
    // which is not restored.
    ins->First();
    t[19] = VarToStr(ins->FieldValue(QStringLiteral("PRSINS_POLICY_SER")));
    t[20] = VarToStr(ins->FieldValue(QStringLiteral("PRSINS_POLICY_NMB")));
    t[21] = VarToStr(ins->FieldValue(QStringLiteral("INSC_NAME")));
  }
}
