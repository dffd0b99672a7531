// The case, visit and diagnosis code lists of the reference data module:
// disease characters deleted with replacement, erroneous and similar
// diagnoses, visit goals deleted through their entity, outcomes and results
// within a service group, dispensary kinds with their allowed results,
// results of dispensary examinations, special cases, care profiles and
// payment methods, and their refreshes with the period filter.
#include <QDate>
#include <functional>
#include <memory>

#include "AppHandlers.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnUslGrp.h"
#include "UnVisGl.h"
#include "VarUtils.h"

namespace {
using namespace RefDef;
using TReq = TRefBookDef::TRequired;

// The mask ends with 1, so the slashes are part of the text the field receives. Its year places
// are 9, which lets them stay blank, and so it suits end dates, which may be left empty for a
// period that is still open.
const QString cMask4 = QStringLiteral("!99/99/9999;1;_");
// The year places are 0 here, which demands a digit in each, while the day and month places stay
// 9. It is used for begin dates only; the end date beside them takes cMask4.
const QString cMask2 = QStringLiteral("!99/99/0000;1;_");
// A demands a character and a allows one, so a code has three characters and up to four more. The
// middle 0 keeps the dot out of the value: I109 is stored as typed and displayed as I10.9.
const QString cDsMask = QStringLiteral("AAA.aaaa;0;_");

// The %1 slot takes either nothing (the book's own Select) or the period condition put in by the
// refresh; "(1 = 1)" is there so that the condition can simply begin with AND. The join is an
// inner one, so an outcome whose USLGRP_ID has no matching USLGRP_CD does not appear in the list.
const QString cIshodZabSql = QStringLiteral(
    "SELECT IZab.ISHDZAB_ID, IZab.USLGRP_ID, IZab.ISHDZAB_NAME, IZab.ISHDZAB_DT_BEG, IZab.ISHDZAB_DT_END, "
    "UGrp.USLGRP_NAME FROM ISHODZAB IZab INNER JOIN USLGRP UGrp ON (UGrp.USLGRP_CD = IZab.USLGRP_ID) "
    "WHERE (1 = 1) %1\rORDER BY IZab.ISHDZAB_ID");
// One arg() call fills the three %1 places with the same date. BETWEEN includes both ends, but it
// yields unknown when the end is NULL, so open periods need the second branch: a row from
// 2020-01-01 with no end passes for 2021-05-05 only through it. A row without a begin date matches
// neither branch.
const QString cIshodZabFilter = QStringLiteral(
    "AND (('%1' BETWEEN ISHDZAB_DT_BEG AND ISHDZAB_DT_END) OR ((ISHDZAB_DT_BEG <= '%1') AND (ISHDZAB_DT_END IS NULL))) ");
const QString cRsltObrSql = QStringLiteral(
    "SELECT RObr.RSLTOBR_ID, RObr.USLGRP_ID, RObr.RSLTOBR_NAME, RObr.RSLTOBR_DT_BEG, RObr.RSLTOBR_DT_END, "
    "UGrp.USLGRP_NAME FROM RSLTOBR RObr INNER JOIN USLGRP UGrp ON (UGrp.USLGRP_CD = RObr.USLGRP_ID) "
    "WHERE (1 = 1) %1\rORDER BY RObr.RSLTOBR_ID");
const QString cRsltObrFilter = QStringLiteral(
    "AND (('%1' BETWEEN RSLTOBR_DT_BEG AND RSLTOBR_DT_END) OR ((RSLTOBR_DT_BEG <= '%1') AND (RSLTOBR_DT_END IS NULL))) ");
const QString cRsltSlDspSql = QStringLiteral(
    "SELECT RSLTSLDSP_ID, RSLTSLDSP_NAME, RSLTSLDSP_DT_BEG, RSLTSLDSP_DT_END FROM RSLTSLUCHDISP WHERE (1 = 1)%1 "
    "ORDER BY RSLTSLDSP_ID");
// This condition begins with a space because cRsltSlDspSql puts its slot directly after "(1 = 1)".
// The ISHODZAB, RSLTOBR and PRFMED pairs do it the other way, with the space in the query and a
// trailing one in the condition. Change a query and its condition together, or the words run into
// each other.
const QString cRsltSlDspFilter = QStringLiteral(
    " AND (('%1' BETWEEN RSLTSLDSP_DT_BEG AND RSLTSLDSP_DT_END) OR ((RSLTSLDSP_DT_BEG <= '%1') AND "
    "(RSLTSLDSP_DT_END IS NULL)))");
// %1 takes the period condition and %2 a whole ORDER BY clause from OrderByText, which may be
// empty. Both are passed in one arg() call, so text put in for the first slot is not searched for
// a second marker.
const QString cDispTpSql = QStringLiteral(
    "SELECT DSPTP_ID, DSPTP_NAME, DSPTP_DT_BEG, DSPTP_DT_END FROM DISPTP WHERE (1 = 1)%1 \r%2");
const QString cDispTpFilter = QStringLiteral(
    " AND (('%1' BETWEEN DSPTP_DT_BEG AND DSPTP_DT_END) OR ((DSPTP_DT_BEG <= '%1') AND (DSPTP_DT_END IS NULL)))");
// :DSPTP_ID is not set by any refresh: MakeCaseBooks links this query to the dispensary kinds
// through a data source, and the parameter takes its value from the kind that is current there.
// The parameter must keep the name of the master's field.
const QString cDispTpRsltSql = QStringLiteral(
    "SELECT DspTpRslt.DSPTP_ID, DspTpRslt.RSLTSLDSP_ID, DspTpRslt.DSPTPRSLT_DT_BEG, DspTpRslt.DSPTPRSLT_DT_END, "
    "RsltSlDsp.RSLTSLDSP_NAME FROM DISPTPRSLT DspTpRslt INNER JOIN RSLTSLUCHDISP RsltSlDsp ON "
    "(RsltSlDsp.RSLTSLDSP_ID = DspTpRslt.RSLTSLDSP_ID) WHERE (DspTpRslt.DSPTP_ID = :DSPTP_ID)%1 "
    "ORDER BY DspTpRslt.RSLTSLDSP_ID");
const QString cDispTpRsltFilter = QStringLiteral(
    " AND (('%1' BETWEEN DspTpRslt.DSPTPRSLT_DT_BEG AND DspTpRslt.DSPTPRSLT_DT_END) OR "
    "((DspTpRslt.DSPTPRSLT_DT_BEG <= '%1') AND (DspTpRslt.DSPTPRSLT_DT_END IS NULL)))");
// LPAD without a fill text pads with spaces, so codes of up to three characters sort by their
// numeric value: '2' becomes '  2' and comes before ' 11', whereas plain text order would put '11'
// first. Equal codes are then ordered by USLTP_ID.
const QString cSpcOccurSql = QStringLiteral(
    "SELECT SPCOCCUR_ID, USLTP_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END, SPCOCCUR_REQ, "
    "SPCOCCUR_ONCSUSP_END, SPCOCCUR_PODUSH FROM SPCOCCURENCE WHERE (1 = 1)%1 \rORDER BY LPAD(SPCOCCUR_CD, 3), USLTP_ID");
const QString cSpcOccurFilter = QStringLiteral(
    " AND (('%1' BETWEEN SPCOCCUR_DT_BEG AND SPCOCCUR_DT_END) OR ((SPCOCCUR_DT_BEG <= '%1') AND "
    "(SPCOCCUR_DT_END IS NULL)))");
// The join is an outer one because PRFMDM_ID is not a required field: a profile without it still
// appears, with an empty PRFMDM_NAME. An inner join would hide such rows.
const QString cPrfMedSql = QStringLiteral(
    "SELECT PrfMd.PRFMD_ID, PrfMd.PRFMD_NAME, PrfMd.PRFMD_DT_BEG, PrfMd.PRFMD_DT_END, PrfMd.PRFMDM_ID, "
    "PrfMdM.PRFMDM_NAME FROM PRFMED PrfMd LEFT OUTER JOIN PRFMEDM PrfMdM ON (PrfMdM.PRFMDM_ID = PrfMd.PRFMDM_ID) "
    "WHERE (1 = 1) %1\rORDER BY PrfMd.PRFMD_ID");
const QString cPrfMedFilter = QStringLiteral(
    "AND (('%1' BETWEEN PRFMD_DT_BEG AND PRFMD_DT_END) OR ((PRFMD_DT_BEG <= '%1') AND (PRFMD_DT_END IS NULL))) ");
const QString cPayMethodSql = QStringLiteral(
    "SELECT PYMETH_ID, PYMETH_NAME, PYMETH_DT_BEG, PYMETH_DT_END FROM PAYMETHOD WHERE (1 = 1)%1 \r%2");
const QString cPayMethodFilter = QStringLiteral(
    " AND (('%1' BETWEEN PYMETH_DT_BEG AND PYMETH_DT_END) OR ((PYMETH_DT_BEG <= '%1') AND (PYMETH_DT_END IS NULL)))");

// Blank text gives an empty string, so the query simply has no sort clause instead of a bare ORDER
// BY that the server would reject. Other text goes in as it stands and has to be a valid sort list
// for the query it joins.
QString OrderByText(const QString& orderBy) {
  return orderBy.trimmed().isEmpty() ? QString() : QStringLiteral("ORDER BY %1").arg(orderBy);
}

// The cast is unchecked, so it may be used only on datasets that really descend from
// TIBCustomDataSet. The books made here qualify, as MakeCaseBooks holds them as TIBQuery.
TIBCustomDataSet* IB(TDataSet* ds) { return static_cast<TIBCustomDataSet*>(ds); }

// A validator's failure raises its message, kept in the module's LastError.
void Refuse(TDtMdRef* dm, bool ok, const QString& msg) {
  // msg has to stay a reference. Callers such as DgnsField fill it inside the validator call that
  // yields ok, in the same argument list, and C++ does not fix the order in which arguments are
  // evaluated; a copy could be taken before the text is there.
  if (ok) return;
  dm->LastError = msg;
  throw Exception(msg);
}

// Both date fields: the mask, and the empty mask text clears the field.
void DateFields(TDtMdRef* dm, TDataSet* ds, const QString& beg, const QString& begMask, const QString& end) {
  ds->FieldByName(beg)->SetEditMask(begMask);
  ds->FieldByName(end)->SetEditMask(cMask4);
  // bind_front stores the value dm->DtMdObj has at this moment. The object must therefore exist
  // before the handlers are set and live as long as the fields do; a later change of dm->DtMdObj
  // would not reach them.
  ds->FieldByName(beg)->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, dm->DtMdObj);
  ds->FieldByName(end)->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, dm->DtMdObj);
}

// "'Дата кон' не может быть меньше 'Дата нач'!" in an error box, the post cancelled.
TRefBookDef::TRule DateOrder(const QString& beg, const QString& end) {
  // The names are captured by value because the rule outlives this call inside the definition.
  return [beg, end](TDtMdRef*, TDataSet* ds) {
    const TField* e = ds->FieldByName(end);
    // A missing date on either side passes, and so do equal dates, which make a period of one day.
    // A begin of 01.03.2024 with an end of 29.02.2024 is refused. Whether a date must be present
    // at all is a matter for the Required list, not for this rule.
    if (e->IsNull() || ds->FieldByName(beg)->IsNull() || ds->FieldByName(beg)->AsDate() <= e->AsDate()) return;
    ShowErrorMsg(QStringLiteral("'Дата кон' не может быть меньше 'Дата нач'!"));
    // The message has been shown already, so the silent EAbort stops the post without a second
    // box.
    throw EAbort();
  };
}

// A diagnosis code field: upper-cased as typed, checked against the
// diagnoses (Z codes refused first where asked), its name copied on change.
void DgnsField(TDtMdRef* dm, TDataSet* ds, const QString& field, const QString& nameField, bool refuseZ) {
  TField* f = ds->FieldByName(field);
  f->SetEditMask(cDsMask);
  f->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, dm->DtMdObj);
  f->OnValidate = [dm, refuseZ](TField* s) {
    // With refuseZ an emptied field is let through before the validator sees it, so a user can
    // clear a code while editing; the Required list still demands it for the row. Without refuseZ
    // an empty value goes on to the validator like any other.
    if (refuseZ && s->IsNull()) return;
    // The comparison is case-sensitive and relies on the upper-casing done when the text was set:
    // a typed z51 arrives here as Z51. A value assigned directly by code does not pass through
    // OnSetText.
    if (refuseZ && s->AsString().startsWith(QLatin1Char('Z')))
      Refuse(dm, false, QStringLiteral("Код начинающийся с символа 'Z' в данный справочник не заносится"));
    QString msg;
    Refuse(dm, gDtMdValidate->ValidateDgnsCd(s->Value(), true, dm->ValidRslt, msg), msg);
  };
  // ValidRslt is one shared result, overwritten by the next validation of any field, so it has to
  // be read right after OnValidate, as here. When refuseZ let an empty field skip the validator,
  // it still holds an earlier diagnosis; the IsNull test writes NULL in place of that stale name.
  f->OnChange = [dm, nameField](TField* s) {
    s->DataSet()->FieldByName(nameField)->SetValue(s->IsNull() ? VarNull() : dm->ValidRslt.DsNameJoin);
  };
}

// USLGRP_ID holds a service group's code: the group must exist; its name is copied.
void UslGrpField(TDtMdRef* dm, TDataSet* ds) {
  // Both handlers hold this one value through the shared pointer, which keeps it alive after the
  // function returns. OnValidate stores the name only once the group has been accepted, and
  // OnChange, which follows it, copies the name into the row. Each call of UslGrpField makes its
  // own value, so the two books that use it do not mix their names.
  auto name = std::make_shared<QVariant>();
  TField* f = ds->FieldByName("USLGRP_ID");
  f->OnValidate = [dm, name](TField* s) {
    TUslGrp grp(dm->DtMdObj);
    // An empty field is handed to the entity as the id -1.
    grp.SetId(s->IsNull() ? -1 : s->AsInteger());
    TUslGrpLookup found;
    Refuse(dm, grp.ValidateCode(true, found), grp.LastError());
    *name = found.UslGrpName;
  };
  f->OnChange = [name](TField* s) { s->DataSet()->FieldByName("USLGRP_NAME")->SetValue(*name); };
}

// The work date is asked for each time a row is added, not when the definition is built. The
// definitions live as long as the program, so a date captured here would go stale once the work
// date changes.
TRefBookDef::TRule BegOnWorkDate(const QString& field) {
  return [field](TDtMdRef*, TDataSet* ds) { ds->FieldByName(field)->SetValue(TDtMdRef::WorkDate()); };
}

TRefBookDef DsChar() {
  // No question text is given: like VisGoal, this book asks through AskDelWithReplace in its own
  // BeforeDelete, since the user may also have to name a replacement code.
  TRefBookDef d = Book("IBqryDSChar", "DSCHAR", {"DSCH_CD", "DSCH_NAME", "DSCH_CD_EXT", "DSCH_DT_BEG", "DSCH_DT_END"},
                       vtInteger, QString(), {Cd("DSCH_CD"), Req("DSCH_DT_BEG", "Дата нач")});
  d.Extra = [](TDtMdRef* dm, TDataSet* ds) {
    DateFields(dm, ds, "DSCH_DT_BEG", cMask4, "DSCH_DT_END");
    // This handler only asks. The answer waits in dm->DsChDelWithRepl and dm->DsChReplCode until
    // OnUpdateRecord applies the cached delete, so each delete must be applied before another one
    // is asked about, or the later answer would serve both. A refusal raises EAbort and the row
    // stays.
    ds->BeforeDelete = [dm](TDataSet* s) {
      const QString code = s->FieldByName("DSCH_CD")->AsString();
      if (!dm->AskDelWithReplace(code, QStringLiteral("Код: %1").arg(code), dm->DsChDelWithRepl, dm->DsChReplCode))
        throw EAbort();
    };
    // The references move first (or become NULL with no code); a reference
    // left in any other table refuses the delete; all in the apply's transaction.
    IB(ds)->OnUpdateRecord = [dm](TDataSet* s, TUpdateKind kind, TUpdateAction& action) {
      if (kind == ukDelete) {
        const QVariant old = s->FieldByName("DSCH_CD")->Value();
        if (dm->DsChDelWithRepl) {
          // NULL remains the replacement when the user chose to replace but gave no code. A given
          // code must be a number and must exist in DSCHAR, and both are checked before any
          // reference is touched.
          QVariant repl = VarNull();
          if (!dm->DsChReplCode.trimmed().isEmpty()) {
            const std::optional<int> cd = StrToInt(dm->DsChReplCode.trimmed());
            if (!cd) throw Exception(QStringLiteral("Код замены не переводится в число!"));
            TIBSQL* found = dm->DtMdObj->RunShared(QStringLiteral("SELECT COUNT(*) FROM DSCHAR WHERE DSCH_CD = :CD"),
                                                   {{"CD", *cd}}, true);
            const bool exists = found->Fields(0).AsInteger() > 0;
            found->Close();
            if (!exists) throw Exception(QStringLiteral("Указанный код замены: %1 не найден").arg(*cd));
            repl = *cd;
          }
          // A table name cannot be a statement parameter, so it goes into the text, while the
          // codes are bound. Deleting code 3 with replacement 1 turns DSCH_CD 3 into 1 in both
          // tables; with no code given, 3 becomes NULL there.
          for (const char* table : {"PERSCURSDIAGNSEND", "VISITDS"})
            dm->DtMdObj->RunShared(QStringLiteral("UPDATE %1 SET DSCH_CD = :NEW_CD WHERE DSCH_CD = :OLD_CD").arg(table),
                                   {{"NEW_CD", repl}, {"OLD_CD", old}}, true)
                ->Close();
        }
        // This check has to follow the updates, because references just moved must no longer count
        // against the delete. It also runs when no replacement was chosen, and then a code still
        // referred to cannot be deleted.
        const QString dependent = dm->DependentTable("DSCH_CD", "DSCHAR", old);
        if (!dependent.isEmpty())
          throw Exception(DependentRecordMsg(dependent));
      }
      // Once OnUpdateRecord is assigned, writing the row is this handler's task: inserts and edits
      // come straight here, deletes after the steps above. uaApplied tells the dataset that the
      // row has been written.
      IB(s)->UpdateObject()->Apply(kind);
      action = uaApplied;
    };
  };
  return d;
}

TRefBookDef DsErr() {
  TRefBookDef d = Book("IBqryDSErr", "DSERR", {"DSUN_CD", "MDSPC_ID"}, 0,
                       QStringLiteral("Удалить запись с DS: %1, Спец: %2?"),
                       {Msg("DSUN_CD", "Не указано значение Диагноз"), Msg("MDSPC_CD_V021", "Не указано значение Спец")});
  // Key names what the user sees and types, the speciality's code; WriteKey names what DSERR
  // itself stores, the speciality's id. MDSPC_CD_V021 comes from the join and is no column of the
  // table, so it cannot identify the row in an update or delete.
  d.Key = QStringLiteral("DSUN_CD;MDSPC_CD_V021");
  d.WriteKey = QStringLiteral("DSUN_CD;MDSPC_ID");
  // The fields fill the question's markers in their order: %1 is the diagnosis, %2 the speciality
  // code.
  d.QuestionField = d.Key;
  d.Joined = QStringList{"DS_NAME_JOIN", "MDSPC_CD_V021", "MDSPC_NAME"};
  d.Select = QStringLiteral(
      "SELECT DsErr.DSUN_CD, DsErr.MDSPC_ID, Ds.DS_NAME_JOIN, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME FROM DSERR DsErr "
      "LEFT OUTER JOIN DIAGNS Ds ON (Ds.DSUN_CD = DsErr.DSUN_CD) "
      "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DsErr.MDSPC_ID) ORDER BY DsErr.DSUN_CD, MdSpc.MDSPC_CD_V021");
  d.Extra = [](TDtMdRef* dm, TDataSet* ds) {
    DgnsField(dm, ds, "DSUN_CD", "DS_NAME_JOIN", false);
    TField* spc = ds->FieldByName("MDSPC_CD_V021");
    spc->OnValidate = [dm](TField* s) {
      QString msg;
      Refuse(dm, gDtMdValidate->ValidateMdSpcCd(s->Value(), true, dm->ValidRslt, msg), msg);
    };
    // The user enters a code, but the table stores MDSPC_ID. This handler turns the validated code
    // into that id and the name shown beside it; without it the row would be posted with the
    // speciality of its former code, or with none.
    spc->OnChange = [dm](TField* s) {
      SetValues(s->DataSet(), {{"MDSPC_ID", dm->ValidRslt.MdSpcId}, {"MDSPC_NAME", dm->ValidRslt.MdSpcName}});
    };
  };
  return d;
}

TRefBookDef DsSmlr() {
  TRefBookDef d = Book("IBqryDSSmlr", "DSSMLR", {"DSUN_CD", "DSUN_CD_SMLR"}, 0,
                       QStringLiteral("Удалить запись ?\rКод DS: %1\rКод DS подобия: %2"),
                       {Msg("DSUN_CD", "Не указано значение 'Код DS'"),
                        Msg("DSUN_CD_SMLR", "Не указано значение 'Код DS подобия'")});
  d.Key = d.QuestionField = QStringLiteral("DSUN_CD;DSUN_CD_SMLR");
  d.Joined = QStringList{"DS_NAME_JOIN", "DS_NAME_JOIN_SMLR"};
  // DIAGNS is joined twice, once for each code of the pair. The second name needs its own alias,
  // since both columns are called DS_NAME_JOIN and the two fields are filled separately.
  d.Select = QStringLiteral(
      "SELECT DsSmlr.DSUN_CD, DsSmlr.DSUN_CD_SMLR, Ds.DS_NAME_JOIN, DsS.DS_NAME_JOIN AS DS_NAME_JOIN_SMLR "
      "FROM DSSMLR DsSmlr LEFT OUTER JOIN DIAGNS Ds ON (Ds.DSUN_CD = DsSmlr.DSUN_CD) "
      "LEFT OUTER JOIN DIAGNS DsS ON (DsS.DSUN_CD = DsSmlr.DSUN_CD_SMLR) ORDER BY DsSmlr.DSUN_CD, DsSmlr.DSUN_CD_SMLR");
  d.Extra = [](TDtMdRef* dm, TDataSet* ds) {
    DgnsField(dm, ds, "DSUN_CD", "DS_NAME_JOIN", true);
    DgnsField(dm, ds, "DSUN_CD_SMLR", "DS_NAME_JOIN_SMLR", true);
  };
  // A pair is stored once, the lower code first.
  d.Check = [](TDtMdRef*, TDataSet* ds) {
    // The codes are compared as text. A01 with B02 is accepted; B02 with A01 is refused, which
    // keeps a mirrored duplicate out; A01 with A01 is refused too, so a diagnosis cannot be
    // similar to itself.
    if (ds->FieldByName("DSUN_CD")->AsString() >= ds->FieldByName("DSUN_CD_SMLR")->AsString())
      throw Exception(QStringLiteral("Значение 'Код DS' должно быть меньше 'Код DS подобия'"));
  };
  return d;
}

TRefBookDef VisGoal() {
  TRefBookDef d = Book("IBqryVisGoal", "VISGOAL", {"VISGL_CD", "VISGL_NAME", "VISGL_CD_V025", "VISGL_DT_BEG", "VISGL_DT_END"},
                       vtSmallint, QString(), {Cd("VISGL_CD"), Name("VISGL_NAME"), Req("VISGL_DT_BEG", "Дата нач")});
  d.NewRow = BegOnWorkDate("VISGL_DT_BEG");
  d.Extra = [](TDtMdRef* dm, TDataSet* ds) {
    ds->FieldByName("VISGL_NAME")->SetSize(64);
    ds->FieldByName("VISGL_DT_BEG")->SetEditMask(cMask4);
    ds->FieldByName("VISGL_DT_END")->SetEditMask(cMask4);
    // Only the end date gets the handler that turns an emptied mask into NULL; the begin date is
    // in the Required list.
    ds->FieldByName("VISGL_DT_END")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, dm->DtMdObj);
    // The entity moves the dependants and deletes the goal in its own
    // transaction; the cached delete is then dropped by the reopen.
    ds->BeforeDelete = [dm](TDataSet* s) {
      const QString code = s->FieldByName("VISGL_CD")->AsString();
      // Local variables are enough here, unlike in DsChar, because the goal is deleted before this
      // handler returns and no later step needs the answer. If the entity reports failure, EAbort
      // keeps the row in the dataset.
      bool withReplace = false;
      QString replaceCode;
      if (!dm->AskDelWithReplace(code, QStringLiteral("Код: %1").arg(code), withReplace, replaceCode)) throw EAbort();
      TVisGl goal(dm->DtMdObj);
      goal.SetId(s->FieldByName("VISGL_CD")->AsInteger());
      if (!goal.DeleteWithReplace(withReplace ? replaceCode.trimmed() : QString())) throw EAbort();
    };
    ds->AfterDelete = [](TDataSet* s) { DataSetReopenLocate(s, QStringLiteral("VISGL_CD")); };
  };
  return d;
}

// Outcomes of disease and results of treatment: the same rules on their own columns.
TRefBookDef InUslGrp(const QString& name, const QString& table, const QString& prefix, const QString& sql,
                     bool begBeforeGrp) {
  // The column names are built from the prefix: ISHDZAB gives ISHDZAB_ID, ISHDZAB_NAME,
  // ISHDZAB_DT_BEG and ISHDZAB_DT_END. A table can use this function only if its columns follow
  // that pattern and it has a USLGRP_ID.
  const QString id = prefix + "_ID", beg = prefix + "_DT_BEG", end = prefix + "_DT_END";
  std::vector<TReq> req{Cd(id), Name(prefix + "_NAME", true)};
  // begBeforeGrp changes only the order of the Required list, not its content: the begin date
  // stands before the service group for ISHODZAB and after it for RSLTOBR.
  if (begBeforeGrp) req.push_back(Req(beg, "Дата нач"));
  req.push_back(Req("USLGRP_ID", "Грп усл"));
  if (!begBeforeGrp) req.push_back(Req(beg, "Дата нач"));
  TRefBookDef d = Book(name, table, {id, "USLGRP_ID", prefix + "_NAME", beg, end}, vtSmallint, DelCd(), req);
  d.Joined = QStringList{"USLGRP_NAME"};
  // Filling the slot with an empty string gives the unfiltered list; the period condition comes in
  // only through the refresh methods.
  d.Select = sql.arg(QString());
  d.NewRow = BegOnWorkDate(beg);
  d.Extra = [beg, end](TDtMdRef* dm, TDataSet* ds) {
    ds->FieldByName(beg)->SetEditMask(cMask2);
    ds->FieldByName(end)->SetEditMask(cMask4);
    UslGrpField(dm, ds);
  };
  return d;
}

TRefBookDef RsltSlDsp() {
  TRefBookDef d = Book("IBqryRsltSlDsp", "RSLTSLUCHDISP", {"RSLTSLDSP_ID", "RSLTSLDSP_NAME", "RSLTSLDSP_DT_BEG", "RSLTSLDSP_DT_END"},
                       vtInteger, DelCd(), {});
  d.Select = cRsltSlDspSql.arg(QString());
  return d;
}

TRefBookDef DispTp() {
  TRefBookDef d = Book("IBqryDispTp", "DISPTP", {"DSPTP_ID", "DSPTP_NAME", "DSPTP_DT_BEG", "DSPTP_DT_END"}, 0,
                       QStringLiteral("Удалить запись с Код: %1?"),
                       {Cd("DSPTP_ID"), Name("DSPTP_NAME"), Req("DSPTP_DT_BEG", "Дата нач")});
  d.Box = true;
  d.Check = DateOrder("DSPTP_DT_BEG", "DSPTP_DT_END");
  d.Extra = [](TDtMdRef* dm, TDataSet* ds) {
    DateFields(dm, ds, "DSPTP_DT_BEG", cMask4, "DSPTP_DT_END");
    // The allowed results depend on the current kind, so they are closed before their master. The
    // pointer is read from dm when the event fires, because MakeCaseBooks creates the detail query
    // after this one. A reopen of the kinds therefore leaves the detail closed, and RefreshDispTp
    // has to open it again.
    ds->BeforeClose = [dm](TDataSet*) { dm->IBqryDispTpRslt->Close(); };
  };
  return d;
}

TRefBookDef DispTpRslt() {
  TRefBookDef d = Book("IBqryDispTpRslt", "DISPTPRSLT", {"DSPTP_ID", "RSLTSLDSP_ID", "DSPTPRSLT_DT_BEG", "DSPTPRSLT_DT_END"},
                       0, QStringLiteral("Удалить запись с Код: %1?"),
                       {Req("RSLTSLDSP_ID", "Код"), Req("DSPTPRSLT_DT_BEG", "Дата нач")});
  // Within one kind the result code is enough to find a row, since the query shows the rows of the
  // current kind only. In the table the same result may stand under several kinds, so writing
  // needs DSPTP_ID as well; with the result code alone an update or delete would hit other kinds'
  // rows.
  d.Key = QStringLiteral("RSLTSLDSP_ID");
  d.WriteKey = QStringLiteral("DSPTP_ID;RSLTSLDSP_ID");
  d.Box = true;
  d.Check = DateOrder("DSPTPRSLT_DT_BEG", "DSPTPRSLT_DT_END");
  d.Joined = QStringList{"RSLTSLDSP_NAME"};
  d.Select = cDispTpRsltSql.arg(QString());
  d.NewRow = [](TDtMdRef* dm, TDataSet* ds) {
    // DSPTP_ID is not entered by the user: a new row takes it from the kind that is current in the
    // master, so a kind must be selected before a result is added.
    ds->FieldByName("DSPTP_ID")->SetValue(dm->IBqryDispTp->FieldByName("DSPTP_ID")->Value());
  };
  d.Extra = [](TDtMdRef* dm, TDataSet* ds) {
    DateFields(dm, ds, "DSPTPRSLT_DT_BEG", cMask4, "DSPTPRSLT_DT_END");
    TField* f = ds->FieldByName("RSLTSLDSP_ID");
    f->OnValidate = [dm](TField* s) {
      QString msg;
      Refuse(dm, gDtMdValidate->ValidateRsltSlDspCd(s->Value(), false, VarNull(), VarNull(), dm->ValidRslt, msg), msg);
    };
    f->OnChange = [dm](TField* s) { s->DataSet()->FieldByName("RSLTSLDSP_NAME")->SetValue(dm->ValidRslt.RsltSlDspName); };
  };
  return d;
}

// Clears a flag on every special case before a row that carries it is
// written, so that at most one row carries it; false after an error box.
// A flag this save sets (a new row carrying it, or a row turning it on) is
// taken off every other row; a save that leaves the flag as read touches no
// other row, so that another workstation's move of it meanwhile stands.
bool ClearFlagOnOthers(TDtMdRef* dm, TDataSet* ds, TUpdateKind kind, const QString& flag) {
  const TField* f = ds->FieldByName(flag);
  // A row that does not carry the flag has nothing to take from the others.
  if (f->AsInteger() != 1) return true;
  QString sql = QStringLiteral("UPDATE SPCOCCURENCE SET %1 = 0 WHERE (%1 = 1)").arg(flag);
  // For an edited row the value as read decides: 1 before and 1 now means no move, so nothing is
  // cleared. If the flag goes from 0 to 1 on the row with id 7, the statement gets "AND
  // (SPCOCCUR_ID <> 7)". A new row needs no such exclusion, as it is not in the table yet.
  if (kind == ukModify) {
    if (VarToIntDef(f->OldValue(), 0) == 1) return true;
    sql += QStringLiteral(" AND (SPCOCCUR_ID <> %1)").arg(VarToIntDef(ds->FieldByName("SPCOCCUR_ID")->OldValue(), -1));
  }
  if (dm->DtMdObj->ExecSql(sql)) return true;
  ShowErrorMsg(dm->DtMdObj->LastErrMsg());
  return false;
}

TRefBookDef SpcOccur() {
  const QStringList flags{"SPCOCCUR_REQ", "SPCOCCUR_ONCSUSP_END", "SPCOCCUR_PODUSH"};
  TRefBookDef d = Book("IBqrySpcOccur", "SPCOCCURENCE",
                       QStringList{"SPCOCCUR_ID", "USLTP_ID", "SPCOCCUR_CD", "SPCOCCUR_NAME", "SPCOCCUR_DT_BEG", "SPCOCCUR_DT_END"} + flags,
                       0, QStringLiteral("Удалить запись с Код: %1, Код вида услуги: %2 ?"),
                       {Req("USLTP_ID", "Код вида услуги"), Req("SPCOCCUR_CD", "Код", true), Name("SPCOCCUR_NAME", true)});
  // The user knows a special case by service kind and code, and the row is found by these two;
  // updates and deletes go by SPCOCCUR_ID, so both visible parts can be edited.
  d.Key = QStringLiteral("USLTP_ID;SPCOCCUR_CD");
  d.WriteKey = QStringLiteral("SPCOCCUR_ID");
  // Padding with zeros makes short codes sort by number: '2' counts as '002' and precedes '011'.
  d.Order = QStringLiteral("USLTP_ID, LPAD(SPCOCCUR_CD, 3, '0')");
  // The order is the reverse of Key because the question puts the code in %1 and the service kind
  // in %2.
  d.QuestionField = QStringLiteral("SPCOCCUR_CD;USLTP_ID");
  d.NewRow = [flags](TDtMdRef*, TDataSet* ds) {
    // A new row starts with 0 in the three flags rather than NULL, so the table receives a
    // definite value even when the user ticks none.
    for (const QString& f : flags) ds->FieldByName(f)->SetValue(0);
  };
  d.Check = [flags](TDtMdRef*, TDataSet* ds) {
    // The three flags exclude one another within a row: none or one set passes, two set raise the
    // error. This concerns the row alone; uniqueness across rows is handled in OnUpdateRecord.
    int set = 0;
    for (const QString& f : flags) set += ds->FieldByName(f)->AsInteger() == 1 ? 1 : 0;
    if (set > 1) throw Exception(QStringLiteral("Количество признаков для записи больше 1!"));
  };
  d.Extra = [](TDtMdRef* dm, TDataSet* ds) {
    ds->FieldByName("SPCOCCUR_DT_BEG")->SetEditMask(cMask2);
    ds->FieldByName("SPCOCCUR_DT_END")->SetEditMask(cMask4);
    // This field exists only in the dataset. OnCalcFields fills it with the name for the row's
    // USLTP_ID, and it stays empty while there is no lookup module.
    ds->AddField("C_USLTP_NAME", ftString, 24, fkCalculated);
    ds->OnCalcFields = [](TDataSet* s) {
      QString name;
      if (gDtMdLookup) gDtMdLookup->GetUslTpName(s->FieldByName("USLTP_ID")->Value(), name);
      s->FieldByName("C_USLTP_NAME")->SetAsString(name);
    };
    ds->FieldByName("USLTP_ID")->OnValidate = [dm](TField* s) {
      QString msg;
      Refuse(dm, gDtMdLookup->ValidateUslTpCd(s->Value(), true, dm->ValidRslt, msg), msg);
    };
    IB(ds)->OnUpdateRecord = [dm](TDataSet* s, TUpdateKind kind, TUpdateAction& action) {
      // Only these two flags are limited to one row in the table; SPCOCCUR_REQ may stand on many.
      // The other rows are cleared before this row is written, and a failure there aborts the save
      // before Apply. A delete takes no flag from anybody and skips this step.
      if (kind != ukDelete)
        for (const char* flag : {"SPCOCCUR_ONCSUSP_END", "SPCOCCUR_PODUSH"})
          if (!ClearFlagOnOthers(dm, s, kind, flag)) throw EAbort();
      IB(s)->UpdateObject()->Apply(kind);
      action = uaApplied;
    };
  };
  return d;
}

TRefBookDef PrfMed() {
  TRefBookDef d = Book("IBqryPrfMed", "PRFMED", {"PRFMD_ID", "PRFMD_NAME", "PRFMD_DT_BEG", "PRFMD_DT_END", "PRFMDM_ID"},
                       vtSmallint, QStringLiteral("Удалить запись с Код: %1?"),
                       {Cd("PRFMD_ID"), Name("PRFMD_NAME", true), Req("PRFMD_DT_BEG", "Дата нач")});
  d.Joined = QStringList{"PRFMDM_NAME"};
  d.Select = cPrfMedSql.arg(QString());
  d.NewRow = BegOnWorkDate("PRFMD_DT_BEG");
  d.Extra = [](TDtMdRef* dm, TDataSet* ds) {
    ds->FieldByName("PRFMD_DT_BEG")->SetEditMask(cMask2);
    ds->FieldByName("PRFMD_DT_END")->SetEditMask(cMask4);
    TField* f = ds->FieldByName("PRFMDM_ID");
    f->OnValidate = [dm](TField* s) {
      QString msg;
      Refuse(dm, gDtMdValidate->ValidatePrfMdmId(s->Value(), false, dm->ValidRslt, msg), msg);
    };
    // The name comes from the validation that has just accepted the value, so OnValidate has to
    // stay in place for this handler to copy the right one.
    f->OnChange = [dm](TField* s) { s->DataSet()->FieldByName("PRFMDM_NAME")->SetValue(dm->ValidRslt.PrfMdmName); };
  };
  return d;
}

TRefBookDef PayMethod() {
  return Book("IBqryPayMethod", "PAYMETHOD", {"PYMETH_ID", "PYMETH_NAME", "PYMETH_DT_BEG", "PYMETH_DT_END"}, vtSmallint,
              DelCd(), {Req("PYMETH_ID", "Код", true), Name("PYMETH_NAME", true)});
}

std::vector<TRefBookDef> MakeDefs() {
  // The order of this list is a contract with MakeCaseBooks, which picks the definitions by index
  // from 0 to 11. A book inserted in the middle shifts every later one and would bind queries to
  // the wrong tables without any compile error.
  return {DsChar(),
          DsErr(),
          DsSmlr(),
          VisGoal(),
          InUslGrp("IBqryIshodZab", "ISHODZAB", "ISHDZAB", cIshodZabSql, true),
          InUslGrp("IBqryRsltObr", "RSLTOBR", "RSLTOBR", cRsltObrSql, false),
          RsltSlDsp(),
          DispTp(),
          DispTpRslt(),
          SpcOccur(),
          PrfMed(),
          PayMethod()};
}
}  // namespace

const std::vector<TRefBookDef>& TDtMdRef::CaseBooks() {
  // The definitions are built once, on the first call, and shared by every instance of the module.
  // That is why their rules receive dm as an argument and do not capture it while the list is
  // being built.
  static const std::vector<TRefBookDef> defs = MakeDefs();
  return defs;
}

void TDtMdRef::MakeCaseBooks() {
  auto query = [this](const TRefBookDef& def) { return static_cast<TIBQuery*>(MakeBook(def)); };
  const std::vector<TRefBookDef>& defs = CaseBooks();
  IBqryDSChar = query(defs[0]);
  IBqryDSErr = query(defs[1]);
  IBqryDSSmlr = query(defs[2]);
  IBqryVisGoal = query(defs[3]);
  IBqryIshodZab = query(defs[4]);
  IBqryRsltObr = query(defs[5]);
  IBqryRsltSlDsp = query(defs[6]);
  IBqryDispTp = query(defs[7]);
  IBqryDispTpRslt = query(defs[8]);
  IBqrySpcOccur = query(defs[9]);
  IBqryPrfMed = query(defs[10]);
  IBqryPayMethod = query(defs[11]);
  // The master-detail link is made once both queries exist. From then on :DSPTP_ID of the detail
  // follows the current dispensary kind.
  dSrcDispTp = new TDataSource(IBqryDispTp);
  IBqryDispTpRslt->SetDataSource(dSrcDispTp);
}

// ---------------------------------------------------------------- refreshes

bool TDtMdRef::RefreshIshodZab(const QVariant& keyValue, const QVariant&, const QDate& onDate, bool actualOnly,
                               const QString&) {
  try {
    // The key has to be settled before ReopenWith: once the query is reopened, the row that was
    // current is no longer at hand.
    const QVariant key = KeyToKeep(IBqryIshodZab, "ISHDZAB_ID", keyValue);
    ReopenWith(IBqryIshodZab, cIshodZabSql.arg(PeriodFilter(cIshodZabFilter, actualOnly, onDate)), "ISHDZAB_ID", key);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRef::RefreshRsltObr(const QVariant& keyValue, const QVariant&, const QDate& onDate, bool actualOnly,
                              const QString&) {
  try {
    const QVariant key = KeyToKeep(IBqryRsltObr, "RSLTOBR_ID", keyValue);
    ReopenWith(IBqryRsltObr, cRsltObrSql.arg(PeriodFilter(cRsltObrFilter, actualOnly, onDate)), "RSLTOBR_ID", key);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Neither key argument is used, so no row is looked up after the reopen. Errors are not shown
// either: the caller gets false and finds the text in LastError.
bool TDtMdRef::RefreshRsltSlDsp(const QVariant&, const QVariant&, const QDate& onDate, bool actualOnly, const QString&) {
  LastError.clear();
  try {
    ReopenWith(IBqryRsltSlDsp, cRsltSlDspSql.arg(PeriodFilter(cRsltSlDspFilter, actualOnly, onDate)), QString(), VarNull());
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdRef::RefreshSpcOccur(const QVariant& keyValue, const QVariant&, const QDate& onDate, bool actualOnly,
                               const QString&) {
  try {
    const QVariant key = KeyToKeep(IBqrySpcOccur, "SPCOCCUR_ID", keyValue);
    ReopenWith(IBqrySpcOccur, cSpcOccurSql.arg(PeriodFilter(cSpcOccurFilter, actualOnly, onDate)), "SPCOCCUR_ID", key);
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
    return false;
  }
}

bool TDtMdRef::RefreshDispTp(const QVariant& keyValue, const QVariant&, const QDate& onDate, bool actualOnly,
                             const QString& orderBy) {
  LastError.clear();
  try {
    const QVariant key = KeyToKeep(IBqryDispTp, "DSPTP_ID", keyValue);
    // No key is passed here, because the kind is located only after the allowed results are open
    // again.
    ReopenWith(IBqryDispTp, cDispTpSql.arg(PeriodFilter(cDispTpFilter, actualOnly, onDate), OrderByText(orderBy)),
               QString(), VarNull());
    // Reopening the kinds closed the detail, so it is opened anew with the same period. Its
    // failure counts as a failure of the whole refresh: the text it left in LastError travels
    // through the exception and is stored again by the catch below.
    if (!RefreshDispTpRslt(actualOnly, onDate)) throw Exception(LastError);
    // With the detail already open, moving to the kept kind also brings up that kind's results.
    if (!VarIsClear(key)) IBqryDispTp->Locate("DSPTP_ID", VarToStr(key));
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdRef::RefreshDispTpRslt(bool actualOnly, const QDate& onDate) {
  LastError.clear();
  try {
    // The condition is tested against the period of the link between kind and result, not against
    // the period of the result itself.
    ReopenWith(IBqryDispTpRslt, cDispTpRsltSql.arg(PeriodFilter(cDispTpRsltFilter, actualOnly, onDate)), QString(),
               VarNull());
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdRef::RefreshPrfMed(const QVariant& keyValue, const QVariant&, const QDate& onDate, bool actualOnly,
                             const QString&) {
  try {
    const QVariant key = KeyToKeep(IBqryPrfMed, "PRFMD_ID", keyValue);
    ReopenWith(IBqryPrfMed, cPrfMedSql.arg(PeriodFilter(cPrfMedFilter, actualOnly, onDate)), "PRFMD_ID", key);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRef::RefreshPayMethod(const QVariant& keyValue, const QVariant&, QString& errorText, const QDate& onDate,
                                bool actualOnly, const QString& orderBy) {
  errorText.clear();
  try {
    QVariant key = KeyToKeep(IBqryPayMethod, "PYMETH_ID", keyValue);
    // -1 stands for "no row to find": an empty key becomes -1, as does one that is not a number,
    // and both end as NULL in the call below. A key of 5 is passed on as the integer 5. A payment
    // method with the id -1 could therefore not be located.
    if (VarIsClear(key)) key = -1;
    const int id = int(VarToIntDef(key, -1));
    ReopenWith(IBqryPayMethod, cPayMethodSql.arg(PeriodFilter(cPayMethodFilter, actualOnly, onDate), OrderByText(orderBy)),
               "PYMETH_ID", id == -1 ? VarNull() : QVariant(id));
    return true;
  } catch (const std::exception& e) {
    errorText = ExceptionMessage(e);
    return false;
  }
}
