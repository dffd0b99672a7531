/*
 * Keeps one record in memory, works out its body mass index, and checks its visit result and
 * diagnoses. Setting height or weight recalculates the index, so it cannot be set separately.
 * TEPMRDevelState copies the development fields out of a record and can later write them back over
 * it. The band lists fill themselves on construction, and failed checks report through an
 * exception or a message the caller receives.
 */
#include "UnEPMR.h"

#include "AppType.h"
#include "DMValidate.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "UnEPMRTp.h"
#include "VarUtils.h"

namespace {
// Ids come from position, starting at 1: in the height list the third text, the normal band, gets
// 3. Reordering or inserting a text changes the ids after it.
void epmrFillBands(TStringList& list, std::initializer_list<const char*> texts) {
  int id = 0;
  for (const char* t : texts) list.AddObject(QString::fromUtf8(t), new TObjVar(++id));
}
}  // namespace

THeightAgeLst::THeightAgeLst() : TStringList(true) {
  epmrFillBands(*this, {"(< -2 SDS) Низкорослость", "(-2-1 SDS) Ниже среднего", "(-1+1 SDS) Норма",
                        "(+1+2 SDS) Выше среднего", "(> +2 SDS) Высокорослость"});
}

TBMIAgeLst::TBMIAgeLst() : TStringList(true) {
  epmrFillBands(*this, {"(< -3 SDS) Тяжелый дефицит массы тела", "(-3-2 SDS) Дефицит массы тела средней тяжести",
                        "(-2-1 SDS) Дефицит массы тела легкой степени", "(-1+1 SDS) Нормосомия",
                        "(+1+2 SDS) Избыточная масса тела", "(> +2 SDS) Ожирение"});
}

TCircHeadLst::TCircHeadLst() : TStringList(true) {
  epmrFillBands(*this, {"(< -1 SDS) Микроцефалия", "(-1+1 SDS) Норма", "(> +1 SDS) Макроцефалия"});
}

TEPMR::TEPMR() : FixFields(new TEPMRTpFixFieldLst(true)) {}

TEPMR::~TEPMR() {
  ClearItms();
  delete FixFields;
}

// Height is taken in centimetres: 170 with weight 65 gives 65 / (1.7 * 1.7), about 22.5.
void TEPMR::CalcBMI() {
  // A missing height or weight leaves no BMI (an old one would be shown and assessed).
  FBMI = FHeight > 0 && FWeight > 0 ? FWeight / ((FHeight * 0.01) * (FHeight * 0.01)) : 0;
}

void TEPMR::SetHeight(double value) {
  FHeight = value;
  CalcBMI();
}

void TEPMR::SetWeight(double value) {
  FWeight = value;
  CalcBMI();
}

TEPMRDevelState::TEPMRDevelState(const TEPMR& r)
    : FHeight(r.Height()),
      FWeight(r.Weight()),
      FHeadCirc(r.HeadCirc),
      FHeightAgeId(r.HeightAgeId),
      FBMIAgeId(r.BMIAgeId),
      FCircHeadId(r.CircHeadId),
      FHeightAgeSDS(r.HeightAgeSDS),
      FBMIAgeSDS(r.BMIAgeSDS),
      FCircHeadAgeSDS(r.CircHeadAgeSDS),
      FNPRId(r.NPRId),
      FNPR46Id(r.NPR46Id),
      FIsModified(r.IsModified) {
  // Indicators are copied by value because the record's list owns its objects and may free them
  // before the restore.
  for (int i = 0; i < r.PkzNPRs.Count(); ++i) FPkzNPRs.push_back(*r.PkzNPRs.Items(i));
  for (int i = 0; i < r.PkzNPR46s.Count(); ++i) FPkzNPR46s.push_back(*r.PkzNPR46s.Items(i));
}

void TEPMRDevelState::RestoreTo(TEPMR& r) const {
  // The setters also bring the BMI back, which is why the snapshot holds none.
  r.SetHeight(FHeight);
  r.SetWeight(FWeight);
  r.HeadCirc = FHeadCirc;
  r.HeightAgeId = FHeightAgeId;
  r.BMIAgeId = FBMIAgeId;
  r.CircHeadId = FCircHeadId;
  r.HeightAgeSDS = FHeightAgeSDS;
  r.BMIAgeSDS = FBMIAgeSDS;
  r.CircHeadAgeSDS = FCircHeadAgeSDS;
  r.NPRId = FNPRId;
  r.NPR46Id = FNPR46Id;
  // The restored indicators are new objects, so pointers taken from these lists earlier are no
  // longer valid.
  r.PkzNPRs.Clear();
  for (const TPkzNPR& p : FPkzNPRs) r.PkzNPRs.Add(std::make_unique<TPkzNPR>(p));
  r.PkzNPR46s.Clear();
  for (const TPkzNPR46& p : FPkzNPR46s) r.PkzNPR46s.Add(std::make_unique<TPkzNPR46>(p));
  r.IsModified = FIsModified;
}

void TEPMR::SetRsltObrId(const QVariant& value) {
  FRsltObrId = value;
  // Set UslGrpId beforehand: without it the value is kept unvalidated and RsltObrName stays as it
  // was.
  if (VarIsClear(value) || VarIsClear(UslGrpId)) return;
  QString err;
  if (!gDtMdValidate || !gDtMdValidate->ValidateRsltObrCd(value, false, qint16(UslGrpId.toInt()), Prm, err))
    throw Exception(err);
  RsltObrName = VarToStr(Prm.RsltObrName);
}

int TEPMR::CountFixFields() const {
  int n = 0;
  for (int i = 0; i < FixFields->Count(); ++i)
    if (static_cast<TEPMRTpFixField*>(FixFields->GetItem(i))->Checked()) ++n;
  return n;
}

void TEPMR::ClearItms() {
  // CurItm does not own its item, so it is reset before the items are freed.
  CurItm = nullptr;
  for (TEPMRTpItm* i : Itms) delete i;
  Itms.clear();
}

bool CheckDgnsLst(const TEPMRDgnsLst& list, const TEPMRDgns* candidate, int mode, QString& message) {
  message.clear();
  bool result = true;
  const int position = list.IndexOf(candidate);
  int main = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const TEPMRDgns* e = list.Items(i);
    // A candidate outside the list is compared with every entry; one already inside is compared
    // only in mode 2, skipping itself.
    if (position == -1 || (e != candidate && mode == 2)) {
      if (e->DsunCd == candidate->DsunCd) {
        result = false;
        message = QStringLiteral("Диагноз %1 уже присутствует в списке диагнозов!").arg(DgnsCdDotted(candidate->DsunCd));
        break;
      }
    }
    if (candidate->DstpCd == 1 && e->DstpCd == 1) ++main;
  }
  if (main > 1) {
    result = false;
    message = QStringLiteral("Неоднозначность основного диагноза (основной диагноз должен быть один)!");
  }
  return result;
}
