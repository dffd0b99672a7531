// TDtMdPersCursEdt: the calculated fields and the field rules of the course row.
#include "DMPersCursEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ConvText.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "UnUslGrp.h"
#include "VarUtils.h"

#include <cmath>

namespace {
// Short forms for the calculated fields, which read many columns by name.
QString Text(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsString(); }
bool IsNull(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->IsNull(); }

// The incompleteness coefficients and the codes they are typed as.
const std::pair<int, double> cNplCodes[] = {{1, 1.0}, {2, 0.9}, {3, 0.8}, {4, 0.5}};
}  // namespace

// Wires the rules of the course row. A validator checks the new value and leaves what it found in
// FValRslt; the change handler of the same field then copies the related ids and names into the
// row. Assigning a field in code runs the same chain as typing it, so handlers that set other code
// fields must first take what they need from FValRslt.
void TDtMdPersCursEdt::AttachCourseRules() {
  using H = void (TDtMdPersCursEdt::*)(TField*);
  const auto field = [this](const char* name) { return FPrsCs->FieldByName(QLatin1String(name)); };
  // Every rule is skipped while a stored course is copied.
  const auto guarded = [this](std::function<void(TField*)> fn) {
    // The switch is read each time the event fires, not when the rule is attached, so turning
    // FRulesOff on and off takes effect at once.
    return [this, fn = std::move(fn)](TField* f) {
      if (!FRulesOff) fn(f);
    };
  };
  const auto validate = [&](const char* name, std::function<void(TField*)> fn) { field(name)->OnValidate = guarded(fn); };
  const auto change = [&](const char* name, std::function<void(TField*)> fn) { field(name)->OnChange = guarded(fn); };
  const auto member = [this](H h) { return [this, h](TField* f) { (this->*h)(f); }; };
  // Makes a change handler from pairs of a target field and a slot of FValRslt. The slots are
  // pointers to members, so the values are read when the event fires, after validation has filled
  // them.
  const auto copy = [this](std::initializer_list<std::pair<const char*, QVariant TPrmVar::*>> pairs) {
    // The pairs are copied into a vector because the storage behind an initializer list ends with
    // the call, while the handler lives on.
    std::vector<std::pair<const char*, QVariant TPrmVar::*>> list(pairs);
    return [this, list](TField*) {
      for (const auto& [target, slot] : list) SetCourse(target, FValRslt.*slot);
    };
  };
  const auto textNull = std::bind_front(&TDtMdObj::FieldSetTextNull, FDtMdObj);
  for (const char* name : {"PODR_CD_JOIN", "PODR_CD_JOIN_OUT", "USL_CD_JOIN", "USL_CD_JOIN_DAY", "PRSINSW_ID"})
    field(name)->OnSetText = textNull;

  FPrsCs->OnNewRecord = [this](TDataSet* ds) { PrsCsNewRecord(ds); };
  // Calculated fields need several look-ups for each row, so they are left out while the course is
  // being prepared. This event and BeforePost do not depend on FRulesOff.
  FPrsCs->OnCalcFields = [this](TDataSet* ds) {
    if (!FPreparing) PrsCsCalcFields(ds);
  };
  FPrsCs->BeforePost = [this](TDataSet* ds) { PrsCsBeforePost(ds); };

  validate("PODR_CD_JOIN", [this](TField* f) {
    Check(gDtMdValidate->ValidatePodrCd(gGlbVar->LpuId, f->Value(), false, FValRslt, FLastError));
  });
  change("PODR_CD_JOIN", copy({{"PODR_ID", &TPrmVar::PodrId}, {"PODR_NAME_JOIN", &TPrmVar::PodrNameJoin}}));
  validate("PODR_CD_JOIN_OUT", [this](TField* f) {
    // The slots are emptied first because the handler may return without a look-up. The change
    // rule then writes nulls instead of the department found by an earlier validation.
    FValRslt.PodrId = FValRslt.PodrNameJoin = VarNull();
    if (VarIsClear(Course("LPU_ID_OUT"))) return;
    // The department is looked up in the outside institution chosen in the course, not in the
    // user's own as for PODR_CD_JOIN.
    Check(gDtMdValidate->ValidatePodrCd(VarToIntDef(Course("LPU_ID_OUT"), -1), f->Value(), false, FValRslt,
                                        FLastError));
  });
  change("PODR_CD_JOIN_OUT",
         copy({{"PODR_ID_OUT", &TPrmVar::PodrId}, {"PODR_NAME_JOIN_OUT", &TPrmVar::PodrNameJoin}}));
  validate("USL_CD_JOIN", member(&TDtMdPersCursEdt::PrsCsUslCdJoinValidate));
  change("USL_CD_JOIN", copy({{"USL_ID", &TPrmVar::UslCd},
                              {"USL_CD_EXT", &TPrmVar::UslCdExt},
                              {"USLTP_ID", &TPrmVar::UslTpId},
                              {"USL_NAME_JOIN", &TPrmVar::UslNameJoin}}));
  validate("USL_CD_JOIN_DAY", member(&TDtMdPersCursEdt::PrsCsUslCdJoinDayValidate));
  change("USL_CD_JOIN_DAY", copy({{"USLGRP_ID_DAY", &TPrmVar::UslGrpCd},
                                  {"USL_ID_DAY", &TPrmVar::UslCd},
                                  {"USLTP_ID_DAY", &TPrmVar::UslTpId},
                                  {"USL_NAME_JOIN_DAY", &TPrmVar::UslNameJoin}}));
  // Whether a contract annex is set is passed to the check, so the same payment type may be judged
  // differently with and without a contract.
  validate("TPP_CD", [this](TField* f) {
    Check(gDtMdValidate->ValidateTppCd(f->Value(), VarIsClear(Course("CNTRCTANNX_ID")), FValRslt, FLastError));
  });
  change("TPP_CD", copy({{"TPP_NAME", &TPrmVar::TppName}}));
  validate("CNTRCTANNX_ID", [this](TField* f) {
    Check(gDtMdValidate->ValidateCntrctAnnxId(f->Value(), false, FValRslt, FLastError));
  });
  change("CNTRCTANNX_ID", member(&TDtMdPersCursEdt::PrsCsCntrctAnnxChange));
  validate("CSG_ID", [this](TField* f) { Check(gDtMdValidate->ValidateCsgId(f->Value(), false, FValRslt, FLastError)); });
  change("CSG_ID", member(&TDtMdPersCursEdt::PrsCsCsgChange));
  validate("ISHDZAB_ID", [this](TField* f) {
    Check(gDtMdValidate->ValidateIshodZabCd(f->Value(), true, Course("USLGRP_ID"), FValRslt, FLastError));
  });
  change("ISHDZAB_ID", copy({{"ISHDZAB_NAME", &TPrmVar::IshdZabName}}));
  // The result depends on the contract and on the service group; a group not yet chosen is passed
  // as -1.
  validate("RSLTOBR_ID", [this](TField* f) {
    Check(gDtMdValidate->ValidateRsltObrCd(f->Value(), VarIsClear(Course("CNTRCTANNX_ID")),
                                           static_cast<qint16>(VarToIntDef(Course("USLGRP_ID"), -1)), FValRslt,
                                           FLastError));
  });
  change("RSLTOBR_ID", copy({{"RSLTOBR_NAME", &TPrmVar::RsltObrName}}));
  // The profile is checked for the start of the course and its department, so both should be set
  // before the profile is assigned.
  validate("PRFMD_ID", [this](TField* f) {
    Check(gDtMdValidate->ValidatePrfMedId(f->Value(), false, CourseDtBeg(), Course("PODR_ID"), FValRslt, FLastError));
  });
  change("PRFMD_ID", copy({{"PRFMD_NAME", &TPrmVar::PrfMdName}}));
  validate("PRFBD_ID", [this](TField* f) {
    Check(gDtMdValidate->ValidatePrfBedId(f->Value(), false, FValRslt, FLastError));
  });
  change("PRFBD_ID", copy({{"PRFBD_NAME", &TPrmVar::PrfBdName}}));
  validate("MDTHRSCH_ID", [this](TField* f) {
    Check(gDtMdValidate->ValidateMdThrSchId(f->Value(), false, CourseDtBeg(), FValRslt, FLastError));
  });
  change("MDPRSSET_ID", member(&TDtMdPersCursEdt::PrsCsMdPrsSetChange));
  // Referrals, like the insurance records below, are checked against the patient held in the form
  // parameters.
  validate("PRSDIR_CD", [this](TField* f) {
    Check(gDtMdValidate->ValidatePrsDirCd(f->Value(), false, FPrm->PrsId, FValRslt, FLastError));
  });
  change("PRSDIR_CD", copy({{"PRSDIR_DT", &TPrmVar::PrsDirDt},
                            {"PRSDIR_NMB", &TPrmVar::PrsDirNmb},
                            {"RGN_CD_PRSDIR", &TPrmVar::RgnCdPrsDir},
                            {"RGN_CD_LPU_PRSDIR", &TPrmVar::RgnCdLpuPrsDir},
                            {"LPU_CD_PRSDIR", &TPrmVar::LpuCdPrsDir},
                            {"LPU_NAME_PRSDIR", &TPrmVar::LpuNamePrsDir}}));
  validate("PRSINSW_ID", [this](TField* f) {
    Check(gDtMdValidate->ValidatePrsInsWId(f->Value(), false, FPrm->PrsId, FValRslt, FLastError));
  });
  validate("PRS_ID_PAR", member(&TDtMdPersCursEdt::PrsCsPrsIdParValidate));
  change("PRS_ID_PAR", member(&TDtMdPersCursEdt::PrsCsPrsIdParChange));
  validate("RGNSELTP_ID", member(&TDtMdPersCursEdt::PrsCsRgnSelTpValidate));
  validate("USLGRP_ID", member(&TDtMdPersCursEdt::PrsCsUslGrpValidate));
  // The days are counted by the rules of the group just chosen.
  change("USLGRP_ID", [this](TField* f) {
    if (!FPrsCs->Active()) return;
    SetUslGrpIdx(FUslGrpLst->IndexOfId(f->IsNull() ? -1 : f->AsInteger()));
    PrsCsDayCntChange();
  });
  for (const char* name : {"PRSCS_DT_BEG", "PRSCS_DT_END"})
    validate(name, [this](TField* f) {
      QString msg;
      if (!gDtMdValidate->CheckDateNear(f->Value(), msg)) throw Exception(msg);
    });
  // Setting the start date during preparation does not count the days. The end date has no such
  // condition, so assigning it starts a count even then.
  change("PRSCS_DT_BEG", [this](TField*) {
    if (!FPreparing) PrsCsDayCntChange();
  });
  change("PRSCS_DT_END", [this](TField*) { PrsCsDayCntChange(); });
  change("PRSCS_NPL", [this](TField* f) {
    // Entering -1 means "no value" and empties the coefficient too. Clearing the field can fire
    // this handler again, and the null test ends that second pass.
    if (!f->IsNull() && f->AsInteger() == -1) {
      f->Clear();
      SetCourse("PRSCS_NPL_CF", VarNull());
    }
  });
  TField* nplCf = field("PRSCS_NPL_CF");
  // These two convert between the stored coefficient and its code. They are attached directly, so
  // they work even while the rules are switched off.
  nplCf->OnGetText = [this](TField* f, QString& text, bool display) { NplCfGetText(f, text, display); };
  nplCf->OnSetText = [this](TField* f, const QString& text) { NplCfSetText(f, text); };
}

// ---- calculated fields ----------------------------------------------------------

void TDtMdPersCursEdt::PrsCsCalcFields(TDataSet* ds) {
  const auto set = [ds](const char* name, const QString& text) {
    TField* f = ds->FieldByName(QLatin1String(name));
    // Text is cut to the size of the field, because composed descriptions can be longer than the
    // column declared for them.
    f->SetAsString(text.left(f->Size()));
  };
  // The name is fetched once and used twice, as a field of its own and inside the service
  // description.
  QString uslTp;
  gDtMdLookup->GetUslTpName(ds->FieldByName(QStringLiteral("USLTP_ID"))->Value(), uslTp);
  set("C_USLTP_NAME", uslTp);
  set("C_CNTRCT_DESCR", IsNull(ds, "CNTRCTANNX_ID")
                            ? QString()
                            : QStringLiteral("№: %1, Прил: %2, Дата нач: %3, Дата кон: %4, Прейскурант: %5")
                                  .arg(Text(ds, "CNTRCT_NMB_REG"), Text(ds, "CNTRCTANNX_NMB"),
                                       DateText(Val(ds, "CNTRCT_DT_BEG")), DateText(Val(ds, "CNTRCT_DT_END")),
                                       ds->FieldByName(QStringLiteral("USLPRICETP_ID"))->AsInteger() == 1
                                           ? QStringLiteral("общий")
                                           : QStringLiteral("по договору")));
  set("C_SPCOCCUR_SET_DESCR", IsNull(ds, "SPCOCCUR_CD_SET") ? QString()
                                                            : QStringLiteral("%1; %2").arg(Text(ds, "SPCOCCUR_CD_SET"),
                                                                                           Text(ds, "SPCOCCUR_NAME_SET")));
  QString csg;
  // The type name is looked up only for a row that has a group, which spares a look-up on the
  // others.
  if (!IsNull(ds, "CSG_ID")) {
    QVariant tpName;
    gDtMdLookup->GetCsgTpName(ds->FieldByName(QStringLiteral("CSGTP_ID"))->Value(), tpName);
    csg = QStringLiteral("%1 (%2)").arg(Text(ds, "CSG_NAME"), VarToStr(tpName));
  }
  set("C_CSG_DESCR", csg);
  set("C_USL_DESCR", IsNull(ds, "USL_ID") ? QString()
                                          : QStringLiteral("%1 %2; Вид усл: %3")
                                                .arg(Text(ds, "USL_CD_EXT"), Text(ds, "USL_NAME_JOIN"), uslTp));
  QString uslTpDay;
  gDtMdLookup->GetUslTpName(ds->FieldByName(QStringLiteral("USLTP_ID_DAY"))->Value(), uslTpDay);
  set("C_USLTP_NAME_DAY", uslTpDay);
  set("C_USL_DESCR_DAY", IsNull(ds, "USL_ID_DAY")
                             ? QString()
                             : QStringLiteral("%1; Вид усл: %2").arg(Text(ds, "USL_NAME_JOIN_DAY"), uslTpDay));
  set("C_PRS_DESCR_PAR", IsNull(ds, "PRS_ID_PAR")
                             ? QString()
                             : QStringLiteral("%1 %2 %3, %4, %5 (%6)")
                                   .arg(Text(ds, "PRS_SURNAME_PAR"), Text(ds, "PRS_NAME_PAR"),
                                        Text(ds, "PRS_PATRONYMIC_PAR"), Text(ds, "PRS_SEX_PAR"),
                                        DateText(Val(ds, "PRS_DT_BITH_PAR")), Text(ds, "FAMREL_NAME")));
  QString insW;
  if (!IsNull(ds, "PRSINSW_ID")) {
    QString err;
    // A failed look-up is raised as an exception rather than displayed as an empty policy
    // description.
    if (!FAppProcObj->GetPrsInsWDescr(ds->FieldByName(QStringLiteral("PRSINSW_ID"))->AsInteger(), insW, err))
      throw Exception(err);
  }
  set("C_PRSINSW_DESCR", insW);
  set("C_PRSDIR_DESCR", QString());
  // The description has just been emptied, so text from an earlier calculation cannot remain if
  // this call writes nothing.
  SetPrsDirDescrField(ds);
}

// ---- field rules -----------------------------------------------------------------

void TDtMdPersCursEdt::PrsCsBeforePost(TDataSet*) {
  const int grp = VarToIntDef(Course("USLGRP_ID"), -1);
  if (grp != 1 && grp != 2) throw Exception(QStringLiteral("Недопустимое значение поля 'Группа услуг'!"));
}

void TDtMdPersCursEdt::PrsCsUslCdJoinValidate(TField* f) {
  const QVariant end = Course("PRSCS_DT_END");
  // The service is checked for the day the course ends; a course still open is checked for the
  // current working date.
  const QDate dt = VarIsClear(end) ? gPrivVar->DtWork : end.toDate();
  Check(gDtMdValidate->ValidateUslCd(f->Value(), false, dt, gGlbVar->LpuId, VarNull(), Course("CNTRCTANNX_ID"),
                                     VarNull(), QStringLiteral("2, 4, 5"), QString(), VarNull(), QString(), FValRslt,
                                     FLastError));
  const QVariant grp = Course("USLGRP_ID");
  // The groups are compared only when both are known, so a service can be entered before the
  // group. A service of group 2 in a course of group 1 is refused.
  if (!VarIsClear(FValRslt.UslGrpCd) && !VarIsClear(grp) && FValRslt.UslGrpCd.toInt() != grp.toInt())
    throw Exception(QStringLiteral("Группа услуг для услуги отличается от группы услуг для курса лечения!"));
}

// The day service is checked for the start of the course and may belong to another group: no
// comparison is made, and its group is kept separately in USLGRP_ID_DAY.
void TDtMdPersCursEdt::PrsCsUslCdJoinDayValidate(TField* f) {
  Check(gDtMdValidate->ValidateUslCd(f->Value(), false, CourseDtBeg(), gGlbVar->LpuId, VarNull(),
                                     Course("CNTRCTANNX_ID"), VarNull(), QStringLiteral("2, 5"), QString(), VarNull(),
                                     QString(), FValRslt, FLastError));
}

// Copies the details of the contract, then resets what was chosen under the previous one. Removing
// the contract clears the details but keeps the service and the payment type.
void TDtMdPersCursEdt::PrsCsCntrctAnnxChange(TField* f) {
  SetCourse("CNTRCT_NMB_REG", FValRslt.CntrctNmbReg);
  SetCourse("CNTRCT_DT_BEG", FValRslt.CntrctDtBeg);
  SetCourse("CNTRCT_DT_END", FValRslt.CntrctDtEnd);
  SetCourse("USLPRICETP_ID", FValRslt.UslPriceTpId);
  if (f->IsNull()) return;
  // This comes after the contract fields are copied, because clearing the service runs its own
  // validation, which uses the same FValRslt. The change rule also empties the service's id and
  // name.
  SetCourse("USL_CD_JOIN", VarNull());
  SetCourse("TPP_CD", VarNull());
}

// Copies the details of the group first, since choosing a service below starts another validation
// that reuses FValRslt.
void TDtMdPersCursEdt::PrsCsCsgChange(TField* f) {
  SetCourse("CSG_NMB", FValRslt.CsgNmb);
  SetCourse("CSG_NAME", FValRslt.CsgName);
  SetCourse("CSGTP_ID", FValRslt.CsgTpId);
  const QVariant grp = Course("USLGRP_ID");
  if (f->IsNull() || VarIsClear(grp)) return;
  // The services are limited to the course's group, so that a code found here agrees with the
  // group test in PrsCsUslCdJoinValidate.
  const QVariantList codes =
      ReadColumn(QStringLiteral("SELECT USL_CD_JOIN FROM USL WHERE (CSG_ID = :CSG) AND (USLGRP_CD = :GRP)"),
                 {{QStringLiteral("CSG"), f->AsInteger()}, {QStringLiteral("GRP"), grp.toInt()}});
  // The service is filled in only when there is no choice to make. One matching code is taken;
  // with none or three, the present service stays and the user decides.
  if (codes.size() == 1) SetCourse("USL_CD_JOIN", codes.first());
}

// The staff set has no validator, so the values are fetched here instead of being taken from
// FValRslt. With the set cleared both stay null and empty their fields.
void TDtMdPersCursEdt::PrsCsMdPrsSetChange(TField* f) {
  QVariant descr = VarNull();
  QVariant prfMd = VarNull();
  if (!f->IsNull()) {
    gDtMdValidate->GetMedPersSetDescr(f->AsInteger(), descr);
    gDtMdValidate->GetMedPersSetPrfMd(f->Value(), prfMd);
  }
  SetCourse("MDPRSSET_DESCR", descr);
  // Assigning the profile runs its own rules, which check it against the date and department and
  // fill in its name.
  SetCourse("PRFMD_ID", prfMd);
}

// Checks the representative and finds how he or she is related to the patient. The relation comes
// from a separate query and is held in FFamRelName until the change handler writes it.
void TDtMdPersCursEdt::PrsCsPrsIdParValidate(TField* f) {
  Check(gDtMdValidate->ValidatePrsCd(f->Value(), false, QStringLiteral("Представитель"), FValRslt, FLastError));
  // Reset before the query, so that a cleared or unrelated person does not inherit the relation of
  // the one before.
  FFamRelName = VarNull();
  if (f->IsNull()) return;
  try {
    FFamRelName = ReadValue(QStringLiteral("SELECT FmRel.FAMREL_NAME FROM PERSPAR PrsPar INNER JOIN FAMREL FmRel ON "
                                           "(FmRel.FAMREL_ID = PrsPar.FAMREL_ID) WHERE (PrsPar.PRS_CD = :PRS) AND "
                                           "(PrsPar.PRS_CD_PAR = :PAR)"),
                            {{QStringLiteral("PRS"), FPrm->PrsId}, {QStringLiteral("PAR"), f->AsInteger()}});
  } catch (const std::exception& e) {
    // The database error is reported here, so EAbort follows to reject the value without a second
    // message.
    AppHandleException(this, e);
    throw EAbort();
  }
}

// Joins both results of the validation: the personal data from FValRslt and the relation from
// FFamRelName.
void TDtMdPersCursEdt::PrsCsPrsIdParChange(TField*) {
  SetCourse("PRS_SURNAME_PAR", FValRslt.PrsSurname);
  SetCourse("PRS_NAME_PAR", FValRslt.PrsName);
  SetCourse("PRS_PATRONYMIC_PAR", FValRslt.PrsPatronymic);
  SetCourse("PRS_SEX_PAR", FValRslt.PrsSex);
  SetCourse("PRS_DT_BITH_PAR", FValRslt.PrsDtBith);
  SetCourse("FAMREL_NAME", FFamRelName);
}

// How the patient's region is decided: 0 by the policy the payment type
// needs (the budget type counts as compulsory insurance), 1 by the referral.
void TDtMdPersCursEdt::PrsCsRgnSelTpValidate(TField* f) {
  if (f->IsNull()) return;
  if (f->AsInteger() == 0) {
    QVariant tpp = Course("TPP_CD");
    // The replacement is made in a local copy, so the payment type stored in the course does not
    // change. A budget code of -1 means none is set up and switches the replacement off.
    if (!VarIsClear(tpp) && gGlbVar->TppCdBudget != -1 && tpp.toInt() == gGlbVar->TppCdBudget)
      tpp = gGlbVar->TppCdOms;
    if (!gDtMdValidate->ValidatePrsPolicyForTpp(FPrm->PrsId, Course("PRS_ID_PAR"), tpp, Course("PRSCS_DT_BEG"),
                                                FValRslt))
      throw Exception(gDtMdValidate->LastErrMsg());
  } else if (f->AsInteger() == 1) {
    // The region is the one copied from the referral, so choosing this way depends on PRSDIR_CD
    // having been filled in first.
    Check(gDtMdValidate->ValidateRgnCd(Course("RGN_CD_PRSDIR"), false, FValRslt, FLastError));
  }
}

void TDtMdPersCursEdt::PrsCsUslGrpValidate(TField* f) {
  // Values that arrive while the course set is not active are not judged; the test in
  // PrsCsBeforePost still covers them when the row is saved.
  if (!FPrsCs->Active()) return;
  const int grp = f->IsNull() ? -1 : f->AsInteger();
  if (grp != 1 && grp != 2) throw Exception(QStringLiteral("Недопустимое значение поля 'Группа услуг'!"));
}

// Shared by the rules of the group and of both dates. The count is calculated into FDayCnt and
// stored only on success; on failure the reason is thrown and the previous count stays in the row.
void TDtMdPersCursEdt::PrsCsDayCntChange() {
  if (!FPrsCs->Active()) return;
  if (!CalcPrsCsDayCntEdt()) throw Exception(FLastError);
  SetCourse("PRSCS_DAY_CNT", FDayCnt);
}

// ---- the incompleteness coefficient, shown and typed as its code ---------------------

void TDtMdPersCursEdt::NplCfGetText(TField* f, QString& text, bool) {
  // An empty coefficient is shown as -1, the same code that NplCfSetText accepts to clear it, so
  // the text can be shown and typed back unchanged.
  if (f->IsNull()) {
    text = QStringLiteral("-1");
    return;
  }
  text.clear();
  // Compares whole hundredths, because fractions such as 0.9 have no exact binary form. A stored
  // 0.8 gives 80, matches the third pair and is shown as 3; a value outside the table, such as
  // 0.7, is shown as empty text.
  const long hundredths = std::lround(f->AsFloat() * 100);
  for (const auto& [code, value] : cNplCodes)
    if (std::lround(value * 100) == hundredths) text = QString::number(code);
}

// Turns the typed code into the coefficient: 2 stores 0.9 and 4 stores 0.5. Text that is not a
// number raises a conversion error.
void TDtMdPersCursEdt::NplCfSetText(TField* f, const QString& text) {
  const QString t = text.trimmed();
  if (t == QStringLiteral("-1")) {
    f->Clear();
    return;
  }
  bool ok = false;
  const double number = t.toDouble(&ok);
  if (!ok) throw EConvertError(NotFloatMsg(text));
  // A number that is not among the codes matches nothing, so typing 7 leaves the stored
  // coefficient as it was.
  for (const auto& [code, value] : cNplCodes)
    if (number == code) f->SetValue(value);
}
