// The plain code lists of the reference data module: columns, order, code
// parsing, required fields, delete question and defaults of each book.
#include <QDate>

#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "DMRef.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBQuery.h"

namespace RefDef {
using TReq = TRefBookDef::TRequired;

TReq Cd(const QString& f) { return {f, QStringLiteral("Код"), false, QString()}; }
TReq Name(const QString& f, bool emptyText) { return {f, QStringLiteral("Наименование"), emptyText, QString()}; }
TReq Req(const QString& f, const QString& label, bool emptyText) { return {f, label, emptyText, QString()}; }
TReq Msg(const QString& f, const QString& message, bool emptyText) { return {f, QString(), emptyText, message}; }

QString DelCd() { return QStringLiteral("Удалить запись с Код: %1 ?"); }

TRefBookDef Book(const QString& name, const QString& table, const QStringList& columns, int codeVarType,
                 const QString& question, std::vector<TReq> required) {
  TRefBookDef d;
  d.Name = name;
  d.Table = table;
  d.Columns = columns;
  d.Key = d.Order = columns.first();
  if (codeVarType) {
    d.CodeField = columns.first();
    d.CodeVarType = codeVarType;
  }
  d.Question = question;
  d.Required = std::move(required);
  return d;
}

TRefBookDef::TRule Masks(const QStringList& fields, const QString& mask) {
  return [fields, mask](TDtMdRef*, TDataSet* ds) {
    for (const QString& f : fields) ds->FieldByName(f)->SetEditMask(mask);
  };
}

void SetValues(TDataSet* ds, const std::vector<std::pair<QString, QVariant>>& values) {
  for (const auto& [f, v] : values) ds->FieldByName(f)->SetValue(v);
}
}  // namespace RefDef

namespace {
using namespace RefDef;
using TReq = TRefBookDef::TRequired;

std::vector<TRefBookDef> MakePlainDefs() {
  std::vector<TRefBookDef> v;
  TRefBookDef contr = Book("IBDSContr", "CONTR", {"CONTR_CD", "CONTR_NAME"}, vtSmallint, DelCd(),
                           {Cd("CONTR_CD"), Name("CONTR_NAME")});
  contr.OwnStatements = true;
  v.push_back(contr);
  v.push_back(Book("IBqryCategAge", "CATEGAGE", {"CTGAGE_CD", "CTGAGE_NAME", "CTGAGE_MORE_EQ", "CTGAGE_LESS_EQ"},
                   vtSmallint, DelCd(),
                   {Cd("CTGAGE_CD"), Name("CTGAGE_NAME"), Req("CTGAGE_MORE_EQ", "Возраст нач"),
                    Req("CTGAGE_LESS_EQ", "Возраст кон")}));
  v.push_back(Book("IBqryDispCause", "DISPCAUSE", {"DSPCS_CD", "DSPCS_NAME"}, vtSmallint, DelCd(), {Cd("DSPCS_CD")}));
  v.push_back(Book("IBqryDocum", "DOCUM", {"DCM_ID", "DCM_NAME"}, vtInteger, DelCd(), {Cd("DCM_ID"), Name("DCM_NAME", true)}));
  TRefBookDef dcmPrs = Book("IBqryDocumPers", "DOCUMPERS",
                            {"DCMPRS_ID", "DCMPRS_NAME", "DCMPRS_PATTERN_SER", "DCMPRS_PATTERN_NMB", "DCMPRS_DT_BEG",
                             "DCMPRS_DT_END", "DCMPRS_CD_FNS"},
                            vtInteger, DelCd(), {Cd("DCMPRS_ID"), Name("DCMPRS_NAME", true)});
  dcmPrs.Extra = [](TDtMdRef*, TDataSet* ds) {
    ds->FieldByName("DCMPRS_NAME")->SetSize(160);
    ds->FieldByName("DCMPRS_PATTERN_SER")->SetSize(8);
    ds->FieldByName("DCMPRS_PATTERN_NMB")->SetSize(12);
  };
  v.push_back(dcmPrs);
  v.push_back(Book("IBqryDSType", "DSTYPE", {"DSTP_CD", "DSTP_NAME"}, 0, QStringLiteral("Удалить запись с ВидDS: %1 ?"), {}));
  TRefBookDef holiday = Book("IBqryHoliday", "HOLIDAY", {"HLD_DT", "HLD_NOTES"}, 0,
                             QStringLiteral("Удалить запись ?\rДата: %1"), {});
  holiday.Extra = Masks({"HLD_DT"});
  v.push_back(holiday);
  v.push_back(Book("IBqryHospGoal", "HOSPGOAL", {"HSPGL_CD", "HSPGL_NAME"}, vtSmallint, DelCd(),
                   {Cd("HSPGL_CD"), Name("HSPGL_NAME")}));
  TRefBookDef htm = Book("IBqryHTM", "HTMETHOD", {"HTM_ID", "HTM_NAME", "HTV_ID", "HTM_DS_CD_SET"}, 0,
                         QStringLiteral("Удалить запись с Код: %1?"),
                         {{"HTM_ID", "Код", true, "Значение поля Код не заполнено"},
                          {"HTM_NAME", "Наименование", true, "Значение поля Наименование не заполнено"}});
  htm.Box = true;
  v.push_back(htm);
  TRefBookDef medHlpTp = Book("IBqryMedHlpTp", "MEDHLPTP", {"MDHLPTP_ID", "MDHLPTP_NAME", "MDHLPTP_DT_BEG", "MDHLPTP_DT_END"},
                              0, DelCd(), {Req("MDHLPTP_ID", "Код", true), Name("MDHLPTP_NAME", true)});
  medHlpTp.Extra = Masks({"MDHLPTP_DT_BEG", "MDHLPTP_DT_END"});
  v.push_back(medHlpTp);
  TRefBookDef payKind = Book("IBqryPayKind", "PAYKIND", {"PKND_ID", "PKND_NAME", "PKND_CF", "PKND_CF_PREPAY"}, vtInteger,
                             DelCd(),
                             {Req("PKND_ID", "Код", true), Name("PKND_NAME", true), Req("PKND_CF", "Коэфф договор"),
                              Req("PKND_CF_PREPAY", "Коэфф предопл")});
  payKind.NewRow = [](TDtMdRef*, TDataSet* ds) { SetValues(ds, {{"PKND_CF", 1}, {"PKND_CF_PREPAY", 1}}); };
  payKind.Extra = [](TDtMdRef*, TDataSet* ds) {
    for (const char* f : {"PKND_CF", "PKND_CF_PREPAY"}) ds->FieldByName(f)->SetDisplayFormat(QStringLiteral("#.00"));
  };
  v.push_back(payKind);
  v.push_back(Book("IBqryPolicyTp", "POLICYTP", {"PLCYTP_ID", "PLCYTP_NAME"}, 0, DelCd(),
                   {Cd("PLCYTP_ID"), Name("PLCYTP_NAME", true)}));
  TRefBookDef prfBed = Book("IBqryPrfBed", "PRFBED", {"PRFBD_ID", "PRFBD_NAME", "PRFBD_DT_BEG", "PRFBD_DT_END"}, 0,
                            DelCd(), {Cd("PRFBD_ID"), Name("PRFBD_NAME", true)});
  prfBed.NewRow = [](TDtMdRef*, TDataSet* ds) { SetValues(ds, {{"PRFBD_DT_BEG", QDate::currentDate()}}); };
  prfBed.Extra = Masks({"PRFBD_DT_BEG", "PRFBD_DT_END"});
  v.push_back(prfBed);
  v.push_back(Book("IBqryRCCW", "RCCW", {"RCCW_CD", "RCCW_NAME_SH", "RCCW_NAME", "RCCW_CD_SMB_2", "RCCW_CD_SMB_3"}, 0,
                   QStringLiteral("Удалить запись Код: %1?"),
                   {Cd("RCCW_CD"), Req("RCCW_NAME_SH", "Наименование краткое", true)}));
  v.push_back(Book("IBqryReg72", "REG72", {"RG72_CD", "RG72_NAME"}, 0, QStringLiteral("Удалить запись ?\rКод: %1"),
                   {Cd("RG72_CD")}));
  TRefBookDef region = Book("IBqryRegion", "REGION", {"RGN_CD", "RGN_NAME", "RGN_SOCR", "RGNTP_CD", "RGN_OKATO"}, 0,
                            QStringLiteral("Удалить запись Рег: %1 ?"), {});
  region.Extra = [](TDtMdRef* dm, TDataSet* ds) {
    ds->AddField("C_RGNTP_NAME", ftString, 32, fkCalculated);
    ds->FieldByName("RGNTP_CD")->OnValidate = [dm](TField* f) {
      QString msg;
      if (gDtMdLookup && !gDtMdLookup->ValidateRgnTpCd(f->Value(), true, dm->ValidRslt, msg)) {
        dm->LastError = msg;
        throw Exception(msg);
      }
    };
    ds->OnCalcFields = [](TDataSet* s) {
      QString name;
      if (gDtMdLookup) gDtMdLookup->GetRgnTpName(s->FieldByName("RGNTP_CD")->Value(), name);
      s->FieldByName("C_RGNTP_NAME")->SetAsString(name);
    };
  };
  v.push_back(region);
  v.push_back(Book("IBqryResInsp", "RESINSP", {"RESIN_CD", "RESIN_NAME"}, vtSmallint,
                   QStringLiteral("Удалить запись Заключ: %1 ?"), {Cd("RESIN_CD"), Name("RESIN_NAME")}));
  TRefBookDef size = Book("IBqrySizeQtty", "SIZEQTTY",
                          {"SIZE_ID", "SIZE_CD", "SIZE_NAME", "SIZE_NAME_SH", "PROCSZ_ID", "SIZE_DT_BEG", "SIZE_DT_END"}, 0,
                          DelCd(), {Req("SIZE_CD", "Код", true), Req("SIZE_DT_BEG", "Дата нач")});
  size.Order = QStringLiteral("SIZE_CD");
  size.QuestionField = QStringLiteral("SIZE_CD");
  size.NewRow = [](TDtMdRef* dm, TDataSet* ds) {
    ds->FieldByName("SIZE_ID")->SetValue(
        QryGetValue(dm->Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_SIZE_ID, 1) FROM RDB$DATABASE"), 0));
  };
  size.Extra = [](TDtMdRef*, TDataSet* ds) {
    ds->AddField("C_PROCSZ_NAME", ftString, 48, fkCalculated);
    ds->OnCalcFields = [](TDataSet* s) {
      QString name;
      if (gDtMdLookup) gDtMdLookup->GetProcSzName(s->FieldByName("PROCSZ_ID")->Value(), name);
      s->FieldByName("C_PROCSZ_NAME")->SetAsString(name);
    };
  };
  size.Check = [](TDtMdRef*, TDataSet* ds) {
    const TField* proc = ds->FieldByName("PROCSZ_ID");
    if (proc->IsNull() || !gDtMdLookup) return;
    QString name;
    gDtMdLookup->GetProcSzName(proc->Value(), name);
    if (name.isEmpty()) throw Exception(QStringLiteral("Значение 'Код процедуры' не соотвествует справочному"));
  };
  v.push_back(size);
  v.push_back(Book("IBqrySuffix", "SUFFIX", {"SUFF_CD", "SUFF_NAME"}, 0, QStringLiteral("Удалить запись с Суффикс: %1 ?"),
                   {Req("SUFF_CD", "Суффикс"), Name("SUFF_NAME")}));
  TRefBookDef typePay = Book("IBqryTypePay", "TYPEPAY", {"TPP_CD", "TPP_NAME", "TPP_POLICY_REQ", "TPP_DAY_BEG", "MONTHTP_ID"},
                             vtSmallint, DelCd(),
                             {Cd("TPP_CD"), Name("TPP_NAME"), Req("TPP_DAY_BEG", "Число"), Req("MONTHTP_ID", "Месяц")});
  typePay.NewRow = [](TDtMdRef*, TDataSet* ds) {
    SetValues(ds, {{"TPP_POLICY_REQ", 0}, {"TPP_DAY_BEG", 1}, {"MONTHTP_ID", 0}});
  };
  typePay.Extra = [](TDtMdRef*, TDataSet* ds) {
    TClientDataSet* months = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSMonthTp")) : nullptr;
    if (!months) return;
    TField* f = ds->AddField("L_MONTHTP_NAME", ftString, 16, fkLookup);
    f->LookupDataSet = months;
    f->KeyFields = f->LookupKeyFields = QStringLiteral("MONTHTP_ID");
    f->LookupResultField = QStringLiteral("MONTHTP_NAME");
  };
  v.push_back(typePay);
  TRefBookDef uslGrp = Book("IBqryUslGrp", "USLGRP",
                            {"USLGRP_CD", "USLGRP_FIRST_LAST_ONE_DAY", "USLGRP_NAME", "USLGRP_PRSCS_DT_SEL", "KFSR_CD"},
                            vtSmallint, DelCd(), {Cd("USLGRP_CD"), Name("USLGRP_NAME")});
  uslGrp.NewRow = [](TDtMdRef*, TDataSet* ds) {
    SetValues(ds, {{"USLGRP_FIRST_LAST_ONE_DAY", 0}, {"USLGRP_PRSCS_DT_SEL", 0}});
  };
  v.push_back(uslGrp);
  return v;
}
}  // namespace

const std::vector<TRefBookDef>& TDtMdRef::PlainBooks() {
  static const std::vector<TRefBookDef> defs = MakePlainDefs();
  return defs;
}
