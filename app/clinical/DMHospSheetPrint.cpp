// Printing a certificate, copy, duplicate, one extension row or an empty
// blank onto the pre-printed sick-leave blank.
#include "DMHospSheet.h"

#include "AppHandlers.h"
#include "DTools2Date.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "ViewHspLst.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

QString hspPrnTxt(TDataSet* ds, const char* field) { return ds->FieldByName(QLatin1String(field))->AsString(); }

// A null column stays null and is not turned into an invalid date; a set one loses its time part.
QVariant hspPrnDate(TDataSet* ds, const char* field) {
  const QVariant v = ds->FieldValue(QLatin1String(field));
  return VarIsClear(v) ? VarNull() : QVariant(v.toDate());
}

// "Surname NP": the surname and the first letters of name and patronymic.
QString hspPrnDoctText(const QString& surname, const QString& name, const QString& patronymic) {
  // The cut at 14 keeps the text within the width that hspPrnItm pads to. A 7-letter surname gives
  // 10 characters and fits; a 12-letter one gives 15 and loses the patronymic's letter.
  return QStringLiteral("%1 %2%3").arg(surname, name.left(1), patronymic.left(1)).left(14);
}

// The four texts of one period row, from the current row of the periods.
struct THspPrnItm {
  QVariant DtBeg, DtEnd;
  QString MdSpc, Doct;
};

// Reads the row the cursor stands on and moves nothing, so the caller positions the dataset first.
THspPrnItm hspPrnItm(TDataSet* itm) {
  THspPrnItm r;
  r.DtBeg = hspPrnDate(itm, "HSPSHITM_DT_BEG");
  r.DtEnd = hspPrnDate(itm, "HSPSHITM_DT_END");
  const bool vk = !itm->FieldByName(QStringLiteral("DOCT_ID_VK"))->IsNull();
  r.MdSpc = hspPrnTxt(itm, "MDSPC_NAME_SH").toUpper().left(9);
  QString doct = hspPrnDoctText(hspPrnTxt(itm, "DOCT_SURNAME"), hspPrnTxt(itm, "DOCT_NAME"), hspPrnTxt(itm, "DOCT_PATRONYMIC"));
  if (vk) {
    // Padding to 9 makes the second text start at the same column whatever the length of the
    // first: a 6-letter specialty gets three spaces, and "ПРЕД ВК" begins at the tenth character.
    r.MdSpc = r.MdSpc.leftJustified(9, QLatin1Char(' ')) + QStringLiteral("ПРЕД ВК");
    // The same layout with width 14: the second doctor's name begins at the fifteenth character.
    // This relies on hspPrnDoctText returning no more than 14.
    doct = doct.leftJustified(14, QLatin1Char(' ')) +
           hspPrnDoctText(hspPrnTxt(itm, "DOCT_SURNAME_VK"), hspPrnTxt(itm, "DOCT_NAME_VK"),
                          hspPrnTxt(itm, "DOCT_PATRONYMIC_VK"));
  }
  r.Doct = doct.toUpper();
  return r;
}

void hspPrnSetItm(THospListData& d, int n, const THspPrnItm& r) {
  QVariant* beg[] = {&d.Itm1DtBeg, &d.Itm2DtBeg, &d.Itm3DtBeg};
  QVariant* end[] = {&d.Itm1DtEnd, &d.Itm2DtEnd, &d.Itm3DtEnd};
  QString* mdSpc[] = {&d.Itm1MdSpc, &d.Itm2MdSpc, &d.Itm3MdSpc};
  QString* doct[] = {&d.Itm1Doct, &d.Itm2Doct, &d.Itm3Doct};
  // Places count from 1. A place outside 1 to 3 leaves the data as it was, which FillItmBlankData
  // relies on for a fourth or later period.
  if (n < 1 || n > 3) return;
  *beg[n - 1] = r.DtBeg;
  *end[n - 1] = r.DtEnd;
  *mdSpc[n - 1] = r.MdSpc;
  *doct[n - 1] = r.Doct;
}

// Age of a person under care at the date of issue: whole years from one
// year on, else months, each as at least two digits.
void hspPrnCareAge(const QVariant& birth, const QVariant& create, QString& years, QString& months) {
  if (VarIsClear(birth) || VarIsClear(create)) return;
  const std::optional<double> age = YearsMonthsBetween(TBirthDate(birth.toDate()), create.toDate());
  if (!age) return;
  // The years stand before the point and the months in the hundredths: 3.05 prints years "03",
  // while 0.07 is below one year and prints months "07". Rounding is needed because 0.07 * 100 is
  // not exactly 7 in binary.
  const double ym = *age;
  if (ym >= 1.0) years = QStringLiteral("%1").arg(int(std::floor(ym)), 2, 10, QLatin1Char('0'));
  else months = QStringLiteral("%1").arg(int(std::lround((ym - std::floor(ym)) * 100)), 2, 10, QLatin1Char('0'));
}

}  // namespace

// Needs the query for this kind open on its row, and FPerson already pointed at the row's patient,
// which PrintBlank does first. Kind 1 is a copy, 2 a duplicate, and other values take the
// certificate itself.
void TDtMdHospSheet::FillBlankData(THospListData& d, int kind) {
  TDataSet* row = kind == 1 ? static_cast<TDataSet*>(IBqryHspShCopyEdt)
                            : kind == 2 ? static_cast<TDataSet*>(IBqryHspShDublEdt) : IBqryHspShEdt;
  auto t = [row](const char* f) { return hspPrnTxt(row, f); };
  d.IsPrimary = row->FieldByName(QStringLiteral("HSPSH_PRIMARY"))->AsInteger() == 1;
  d.IsDubl = kind == 2;
  d.NmbPar = t("HSPSH_NMB_PAR");
  if (gGlbVar) {
    // A null setting leaves the value that InitHospListData gave; the same holds for the two
    // settings below.
    if (!VarIsClear(gGlbVar->LpuNameHsplst)) d.LpuName = VarToStr(gGlbVar->LpuNameHsplst).toUpper();
    if (!VarIsClear(gGlbVar->LpuAddrDescrHsplst)) d.LpuAddr = VarToStr(gGlbVar->LpuAddrDescrHsplst).toUpper();
    if (!VarIsClear(gGlbVar->LpuOgrn)) d.LpuOgrn = VarToStr(gGlbVar->LpuOgrn);
  }
  d.DtCreate = hspPrnDate(row, "HSPSH_DT_CREATE");
  if (FPerson) {
    d.Surname = FPerson->Hist()->Surname().toUpper();
    d.Name = FPerson->Hist()->Name().toUpper();
    d.Patronymic = VarToStr(FPerson->Hist()->Patronymic()).toUpper();
    d.DtBirth = FPerson->DtBirth().isValid() ? QVariant(FPerson->DtBirth()) : VarNull();
    d.IsMale = FPerson->Hist()->Sex() == QStringLiteral("М");
  }
  d.CdCause = t("HSPSH_CD_CAUSE_DSBLTY").trimmed();
  d.CdCauseAdd = t("HSPSH_CD_CAUSE_DSBLTY_ADD").trimmed();
  d.JobName = t("HSPSH_JOB_NAME").toUpper();
  const QVariant destTp = row->FieldValue(QStringLiteral("HSPSH_DESTTP_ID"));
  // Zero is a real value here, so a null must not pass for it: with a null destination none of the
  // three flags is set.
  d.IsJobPart = !VarIsClear(destTp) && VarToIntDef(destTp, -1) == 0;
  d.IsJobMain = VarToIntDef(destTp, -1) == 1;
  d.IsJobEmpl = VarToIntDef(destTp, -1) == 2;
  if (kind == 1) d.NmbMain = t("HSPSH_NMB_MAIN");
  const QVariant create = row->FieldValue(QStringLiteral("HSPSH_DT_CREATE"));
  // One entry per person under care: the column that tells whether there is one, the suffix of the
  // joined columns ("PRS_DT_BITH" + "_1") and the four texts to fill.
  struct TCare {
    const char* Id;
    const char* Sfx;
    QString *Years, *Months, *FamRel, *Name;
  } cares[] = {{"HSPSH_PRS_ID_1", "_1", &d.Care1AgeYears, &d.Care1AgeMonths, &d.Care1FamRel, &d.Care1Name},
               {"HSPSH_PRS_ID_2", "_2", &d.Care2AgeYears, &d.Care2AgeMonths, &d.Care2FamRel, &d.Care2Name}};
  for (const TCare& c : cares) {
    // Goes on instead of stopping, so a second person is printed even when the first is absent.
    if (row->FieldByName(QLatin1String(c.Id))->IsNull()) continue;
    const QString s = QLatin1String(c.Sfx);
    hspPrnCareAge(row->FieldValue("PRS_DT_BITH" + s), create, *c.Years, *c.Months);
    *c.FamRel = row->FieldByName("FAMREL_CD_HSPSH" + s)->AsString().trimmed();
    *c.Name = QStringLiteral("%1 %2 %3")
                  .arg(row->FieldByName("PRS_SURNAME" + s)->AsString(), row->FieldByName("PRS_NAME" + s)->AsString(),
                       row->FieldByName("PRS_PATRONYMIC" + s)->AsString())
                  .toUpper();
  }
  d.CsDtBeg = hspPrnDate(row, "PRSCS_DT_BEG");
  d.CsDtEnd = hspPrnDate(row, "PRSCS_DT_END");
  // Periods in start order, the first three.
  TDataSet* itm = IBqryHspShItmEdt;
  if (itm->Active()) {
    std::vector<THspPrnItm> items;
    // The walk moves the cursor of the same dataset the editor uses, so the place is remembered
    // and restored afterwards.
    const TBookmark b = itm->GetBookmark();
    for (itm->First(); !itm->Eof(); itm->Next()) items.push_back(hspPrnItm(itm));
    if (itm->BookmarkValid(b)) itm->GotoBookmark(b);
    // Periods without a start go last, and equal starts keep their query order. Starts of 10
    // March, null and 1 March come out as 1 March, 10 March, null. Both null tests are needed to
    // keep the ordering consistent for the sort.
    std::stable_sort(items.begin(), items.end(), [](const THspPrnItm& a, const THspPrnItm& c) {
      if (VarIsClear(a.DtBeg)) return false;
      if (VarIsClear(c.DtBeg)) return true;
      return a.DtBeg.toDate() < c.DtBeg.toDate();
    });
    for (int n = 0; n < int(items.size()) && n < 3; ++n) hspPrnSetItm(d, n + 1, items[size_t(n)]);
  }
  d.DtWorkBeg = hspPrnDate(row, "HSPSH_DT_WORK_BEG");
  d.CdOther = t("HSPSH_CD_OTHER").trimmed();
  d.NmbNext = t("HSPSH_NMB_NEXT");
}

// Fills a single period row at its own place and leaves the other fields as initialised, so that
// an extension lands on its line of a blank already printed.
void TDtMdHospSheet::FillItmBlankData(THospListData& d) {
  TDataSet* itm = IBqryHspShItmEdt;
  if (!itm->Active() || itm->IsEmpty()) return;
  // Start and texts are taken before the walk below moves the cursor off the current row.
  const QVariant cur = itm->FieldValue(QStringLiteral("HSPSHITM_DT_BEG"));
  const THspPrnItm r = hspPrnItm(itm);
  // The place of the current period, walking from the first.
  int n = 0;
  const TBookmark b = itm->GetBookmark();
  for (itm->First(); !itm->Eof(); itm->Next()) {
    ++n;
    // The place is found by start date: with starts of 1, 8 and 15 March and the second row
    // current, the walk stops at n = 2.
    if (VarSame(itm->FieldValue(QStringLiteral("HSPSHITM_DT_BEG")), cur)) break;
  }
  if (itm->BookmarkValid(b)) itm->GotoBookmark(b);
  hspPrnSetItm(d, n, r);
}

// With opened set, the caller holds the row open and keeps it; otherwise the row is opened here
// and closed again at the end.
void TDtMdHospSheet::PrintBlank(int hspShId, const QString& nmb, int kind, bool opened) {
  if (!opened) {
    const bool ok = kind == 1 ? OpenCopyEdt(hspShId, nmb) : kind == 2 ? OpenDublEdt(hspShId, nmb) : OpenHspShEdt(hspShId);
    if (!ok) return;
  }
  try {
    TDataSet* row = kind == 1 ? static_cast<TDataSet*>(IBqryHspShCopyEdt)
                              : kind == 2 ? static_cast<TDataSet*>(IBqryHspShDublEdt) : IBqryHspShEdt;
    // A row still being inserted is printed too, even if the dataset counts as empty until it is
    // posted.
    if (!row->IsEmpty() || row->State() == dsInsert) {
      auto view = std::make_unique<TfrmViewHspLst>();
      THospListData data;
      TfrmViewHspLst::InitHospListData(data);
      // A missing patient key becomes -1. If the person cannot be pointed at, no window is shown,
      // since FillBlankData would read another person's data.
      if (PointPersonAt(int(VarToIntDef(row->FieldValue(QStringLiteral("PRS_ID")), -1)))) {
        FillBlankData(data, kind);
        view->SetHospListData(data);
        view->exec();
      }
    }
  } catch (const std::exception& e) {
    // Handled here and not passed on, so the closing below runs after a failure as well.
    AppHandleException(this, e);
  }
  if (!opened) {
    if (kind == 1) CloseCopyEdt();
    else if (kind == 2) CloseDublEdt();
    else CloseHspShEdt();
  }
}

void TDtMdHospSheet::PrintItmBlank() {
  try {
    auto view = std::make_unique<TfrmViewHspLst>();
    view->SetExtMode(true);
    THospListData data;
    TfrmViewHspLst::InitHospListData(data);
    FillItmBlankData(data);
    view->SetHospListData(data);
    view->exec();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TDtMdHospSheet::PrintEmptyBlank() {
  try {
    auto view = std::make_unique<TfrmViewHspLst>();
    THospListData data;
    TfrmViewHspLst::InitHospListData(data);
    view->SetHospListData(data);
    view->exec();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}
