// TDtMdPers: the links between patients (PERSPAR): representatives,
// dependants, one link edited, its deletion and its description.
#include "DMPers.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

namespace {
// The name valid today of the person of a key column, as the link queries read it.
QString NameJoin(const QString& alias, const QString& keyCol) {
  // GET_PERSHIST takes its argument from the PERSON row joined just before it, so there is nothing
  // left to compare and the condition is simply true. Being an outer join, it keeps the link even
  // when no name is returned. For alias Par the name columns are read from ParH.
  return QStringLiteral(" LEFT OUTER JOIN PERSON %1 ON (%1.PRS_CD = %2) LEFT OUTER JOIN GET_PERSHIST(%1.PRS_CD, "
                        "CURRENT_DATE) %1H ON (1 = 1)")
      .arg(alias, keyCol);
}

// The suffix lets one SELECT carry two people: with "_PAR" the surname comes out as
// PRS_SURNAME_PAR. Names and sex come from the history alias, the birth date from PERSON itself.
QString NameCols(const QString& alias, const QString& sfx) {
  QStringList cols;
  for (const char* c : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX"})
    cols << QStringLiteral("%1H.%2 AS %2%3").arg(alias, QLatin1String(c), sfx);
  cols << QStringLiteral("%1.PRS_DT_BITH AS PRS_DT_BITH%2").arg(alias, sfx);
  return cols.join(", ");
}

// "%s %s %s, %s, %s" of a person's columns, cut to the size; empty without a key.
QString PersonDescr(TDataSet* ds, const QString& keyCol, const QString& sfx, int size) {
  // The key column decides whether there is a person at all; without this test an empty link would
  // show as bare commas.
  if (VarIsNull(ds->FieldValue(keyCol))) return QString();
  auto v = [ds, &sfx](const char* c) { return VarToStr(ds->FieldValue(QLatin1String(c) + sfx)); };
  return QStringLiteral("%1 %2 %3, %4, %5")
      .arg(v("PRS_SURNAME"), v("PRS_NAME"), v("PRS_PATRONYMIC"), v("PRS_SEX"),
           ds->FieldByName("PRS_DT_BITH" + sfx)->AsString())
      .left(size);
}
}  // namespace

// Creates the three link queries with their texts and handlers. It must run before any of the Open
// methods below, which only bind parameters and reopen.
void TDtMdPers::SetupLinks() {
  IBqryPersPar = NewQuery(QStringLiteral("IBqryPersPar"),
                          "SELECT PrsPar.PRS_CD, PrsPar.PRS_CD_PAR, PrsPar.FAMREL_ID, FamRel.FAMREL_NAME, " +
                              NameCols("Par", QString()) + " FROM PERSPAR PrsPar" + NameJoin("Par", "PrsPar.PRS_CD_PAR") +
                              " LEFT OUTER JOIN FAMREL FamRel ON (FamRel.FAMREL_ID = PrsPar.FAMREL_ID)"
                              " WHERE PrsPar.PRS_CD = :PRS_CD ORDER BY PrsPar.FAMREL_ID");
  // Read from the representative's side: PRS_CD_PAR is the filter and the dependant is the person
  // described. ORDER BY counts columns, where 6, 7 and 8 are the name parts and 10 is the birth
  // date, so inserting a column before them changes the sorting.
  IBqryPersChild = NewQuery(QStringLiteral("IBqryPersChild"),
                            "SELECT PrsPar.PRS_CD, PrsPar.PRS_CD_PAR, PrsPar.FAMREL_ID, PrsPar.PRSCS_ID_BITH, "
                            "FamRel.FAMREL_NAME, " + NameCols("Chld", QString()) + " FROM PERSPAR PrsPar" +
                                NameJoin("Chld", "PrsPar.PRS_CD") +
                                " LEFT OUTER JOIN FAMREL FamRel ON (FamRel.FAMREL_ID = PrsPar.FAMREL_ID)"
                                " WHERE PrsPar.PRS_CD_PAR = :PRS_CD ORDER BY 6, 7, 8, 10");
  // Both ends of the link are joined here, the patient without a suffix and the representative
  // with "_PAR", along with the birth course's number and period.
  IBqryPersParEdt = NewQuery(
      QStringLiteral("IBqryPersParEdt"),
      "SELECT PrsPar.PRS_CD, PrsPar.PRS_CD_PAR, PrsPar.FAMREL_ID, PrsPar.PRSCS_ID_BITH, FamRel.FAMREL_NAME, " +
          NameCols("Prs", QString()) + ", " + NameCols("Par", "_PAR") +
          ", Cs.PRSCS_HIST_NMB, Cs.PRSCS_DT_BEG, Cs.PRSCS_DT_END FROM PERSPAR PrsPar" + NameJoin("Prs", "PrsPar.PRS_CD") +
          NameJoin("Par", "PrsPar.PRS_CD_PAR") +
          " LEFT OUTER JOIN FAMREL FamRel ON (FamRel.FAMREL_ID = PrsPar.FAMREL_ID)"
          " LEFT OUTER JOIN PERSCURS Cs ON (Cs.PRSCS_CD = PrsPar.PRSCS_ID_BITH)"
          " WHERE (PrsPar.PRS_CD = :PRS_CD) AND (PrsPar.PRS_CD_PAR = :PRS_CD_PAR)");
  IBqryPersParEdt->Unidirectional = true;
  // Both key columns can be edited, so UPDATE and DELETE find the row by the OLD_ values it was
  // read with; the new values would miss it after a key change.
  IBupdPersPar = NewUpdate(IBqryPersParEdt,
                           "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID, PRSCS_ID_BITH) "
                           "VALUES (:PRS_CD, :PRS_CD_PAR, :FAMREL_ID, :PRSCS_ID_BITH)",
                           "UPDATE PERSPAR SET PRS_CD = :PRS_CD, PRS_CD_PAR = :PRS_CD_PAR, FAMREL_ID = :FAMREL_ID, "
                           "PRSCS_ID_BITH = :PRSCS_ID_BITH WHERE (PRS_CD = :OLD_PRS_CD) AND (PRS_CD_PAR = :OLD_PRS_CD_PAR)",
                           "DELETE FROM PERSPAR WHERE (PRS_CD = :OLD_PRS_CD) AND (PRS_CD_PAR = :OLD_PRS_CD_PAR)");
  IBqryPersPar->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 160, fkCalculated);
  IBqryPersPar->OnCalcFields = [](TDataSet* ds) {
    // The last argument repeats the size given to AddField, so the text is cut to what the field
    // holds; the two have to change together.
    ds->FieldByName("C_PRS_DESCR")->SetValue(PersonDescr(ds, "PRS_CD_PAR", QString(), 160));
  };
  IBqryPersChild->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 64, fkCalculated);
  IBqryPersChild->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName("C_PRS_DESCR")->SetValue(PersonDescr(ds, "PRS_CD", QString(), 64));
  };
  IBqryPersChild->BeforeDelete = [](TDataSet* ds) {
    // An exception thrown in BeforeDelete stops the deletion, which is how a refusal is carried
    // out.
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1?").arg(ds->FieldByName("PRS_CD")->AsInteger())))
      throw EAbort();
  };
  for (const char* c : {"C_PRS_DESCR", "C_PRS_DESCR_PAR"})
    IBqryPersParEdt->AddField(QLatin1String(c), ftString, 160, fkCalculated);
  IBqryPersParEdt->AddField(QStringLiteral("C_PRSCS_DESCR"), ftString, 80, fkCalculated);
  IBqryPersParEdt->OnCalcFields = [this](TDataSet* ds) { ParEdtCalcFields(ds); };
  IBqryPersParEdt->BeforePost = [this](TDataSet* ds) { ParEdtBeforePost(ds); };
  // Setting PRSCS_ID_BITH runs its OnValidate, which reads PRS_CD_PAR from the record; in the
  // reverse order the course would be checked against -1. With an empty AuxVar the representative
  // is left for the user to enter.
  IBqryPersParEdt->OnNewRecord = [this](TDataSet* ds) {
    // A proposed birth course is the representative's: he comes first.
    if (!VarIsClear(AuxVar) && PrsCdPar != -1) ds->FieldByName("PRS_CD_PAR")->SetValue(PrsCdPar);
    ds->FieldByName("PRSCS_ID_BITH")->SetValue(AuxVar);
  };
  // The failed update is reported here and marked uaFail, so it is not treated as applied.
  IBqryPersParEdt->OnUpdateError = [](TDataSet* ds, const std::exception& e, TUpdateKind, TUpdateAction& action) {
    action = uaFail;
    AppHandleException(ds, e);
  };
  // The field handlers are attached on each opening. The suffix and label are captured by value,
  // because the loop variables are gone by the time a handler runs.
  IBqryPersParEdt->AfterOpen = [this](TDataSet* ds) {
    for (const auto& [key, sfx, label] : {std::tuple{"PRS_CD", "", "Пациент"}, std::tuple{"PRS_CD_PAR", "_PAR", "Представитель"}}) {
      TField* f = ds->FieldByName(QLatin1String(key));
      const QString label2 = QString::fromUtf8(label), s = QLatin1String(sfx);
      // Validation looks the person up and leaves the details in PrmVar; OnChange, which follows
      // it, copies them into the record. PrmVar is shared by both person fields and the course, so
      // the copy has to happen before another field is validated.
      f->OnValidate = [this, label2](TField* fld) {
        QString err;
        if (!gDtMdValidate->ValidatePrsCd(fld->Value(), true, label2, PrmVar, err)) throw Exception(err);
      };
      f->OnChange = [this, s](TField* fld) {
        TDataSet* d = fld->DataSet();
        d->FieldByName("PRS_SURNAME" + s)->SetValue(PrmVar.PrsSurname);
        d->FieldByName("PRS_NAME" + s)->SetValue(PrmVar.PrsName);
        d->FieldByName("PRS_PATRONYMIC" + s)->SetValue(PrmVar.PrsPatronymic);
        d->FieldByName("PRS_SEX" + s)->SetValue(PrmVar.PrsSex);
        d->FieldByName("PRS_DT_BITH" + s)->SetValue(PrmVar.PrsDtBith);
      };
    }
    TField* cs = ds->FieldByName("PRSCS_ID_BITH");
    // The birth course is one of the representative's courses.
    cs->OnValidate = [this](TField* fld) {
      QString err;
      const QVariant prs = fld->DataSet()->FieldValue("PRS_CD_PAR");
      // Without a representative -1 is passed as the owner of the course.
      if (!gDtMdValidate->ValidatePrsCsCd(fld->Value(), false, VarIsNull(prs) ? -1 : prs.toInt(), PrmVar, err))
        throw Exception(err);
    };
    cs->OnChange = [this](TField* fld) {
      TDataSet* d = fld->DataSet();
      d->FieldByName("PRSCS_HIST_NMB")->SetValue(PrmVar.PrsCsHistNmb);
      d->FieldByName("PRSCS_DT_BEG")->SetValue(PrmVar.PrsCsDtBeg);
      d->FieldByName("PRSCS_DT_END")->SetValue(PrmVar.PrsCsDtEnd);
    };
  };
}

// An exception here stops the post. The two codes are compared only when a representative is
// given, since a null would otherwise convert to 0.
void TDtMdPers::ParEdtBeforePost(TDataSet* ds) {
  const QVariant prs = ds->FieldValue("PRS_CD"), par = ds->FieldValue("PRS_CD_PAR");
  if (VarIsNull(prs)) throw Exception(QStringLiteral("Не указан код пациента!"));
  if (!VarIsNull(par) && prs.toInt() == par.toInt())
    throw Exception(QStringLiteral("Код представителя не может быть равен коду пациента!"));
  if (VarIsNull(ds->FieldValue("FAMREL_ID")))
    throw Exception(QStringLiteral("Не указано родственное отношение представителя!"));
}

// The suffix passed has to match the key column: the patient's columns have none, the
// representative's end in "_PAR". The course text stays empty without a birth course, so no label
// appears with blanks behind it.
void TDtMdPers::ParEdtCalcFields(TDataSet* ds) {
  ds->FieldByName("C_PRS_DESCR")->SetValue(PersonDescr(ds, "PRS_CD", QString(), 160));
  ds->FieldByName("C_PRS_DESCR_PAR")->SetValue(PersonDescr(ds, "PRS_CD_PAR", "_PAR", 160));
  ds->FieldByName("C_PRSCS_DESCR")
      ->SetValue(VarIsNull(ds->FieldValue("PRSCS_ID_BITH"))
                     ? QString()
                     : QStringLiteral("№ истории: %1, Период: %2 - %3")
                           .arg(VarToStr(ds->FieldValue("PRSCS_HIST_NMB")), ds->FieldByName("PRSCS_DT_BEG")->AsString(),
                                ds->FieldByName("PRSCS_DT_END")->AsString()));
}

namespace {
// Returns the same query object on success and nullptr on failure, with the reason in errMsg; the
// callers pass LastErrMsg for it. The pointer is not a new object for the caller to delete.
TIBQuery* Reopen(TIBQuery* q, const QList<QPair<QString, QVariant>>& params, QString& errMsg) {
  try {
    q->Close();
    for (const auto& [name, value] : params) q->ParamByName(name).SetAsVariant(value);
    q->Open();
    return q;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return nullptr;
  }
}
}  // namespace

TIBQuery* TDtMdPers::OpenPrsParLst(int prsCd) { return Reopen(IBqryPersPar, {{"PRS_CD", prsCd}}, LastErrMsg); }

TIBQuery* TDtMdPers::OpenPrsChildLst(int prsCd) { return Reopen(IBqryPersChild, {{"PRS_CD", prsCd}}, LastErrMsg); }

// The keys are variants so that they may be null. A comparison with null matches no row, which
// opens the query empty, ready for a new link.
TIBQuery* TDtMdPers::OpenPrsParEdt(const QVariant& prsCd, const QVariant& prsCdPar) {
  return Reopen(IBqryPersParEdt, {{"PRS_CD", prsCd}, {"PRS_CD_PAR", prsCdPar}}, LastErrMsg);
}

// Deletes by the full pair of keys, so the patient's links to other representatives remain.
// Deleting a pair that does not exist is no error in SQL and changes nothing.
bool TDtMdPers::DelPrsPar(int prsCd, int prsCdPar) {
  return InOwnTransaction([&](TIBSQL& q) {
    q.SetSQL(QStringLiteral("DELETE FROM PERSPAR WHERE (PRS_CD = :PRS_CD) AND (PRS_CD_PAR = :PRS_CD_PAR)"));
    q.ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    q.ParamByName(QStringLiteral("PRS_CD_PAR")).SetAsInteger(prsCdPar);
    q.ExecQuery();
    q.Close();
  });
}

// Describes one link as "code, surname name patronymic, birth date; relation". A missing link
// gives true with an empty text, so false is left for errors alone.
bool TDtMdPers::GetPrsParDescr(int prsCd, int prsCdPar, QString& descr) {
  descr.clear();
  try {
    TIBQuery* q = Qry->IBqryRead1();
    q->SetSQL("SELECT PrsPar.PRS_CD_PAR, " + NameCols("Par", QString()) + ", FamRel.FAMREL_NAME FROM PERSPAR PrsPar" +
              NameJoin("Par", "PrsPar.PRS_CD_PAR") +
              " LEFT OUTER JOIN FAMREL FamRel ON (FamRel.FAMREL_ID = PrsPar.FAMREL_ID)"
              " WHERE (PrsPar.PRS_CD = :PRS_CD) AND (PrsPar.PRS_CD_PAR = :PRS_CD_PAR)");
    q->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    q->ParamByName(QStringLiteral("PRS_CD_PAR")).SetAsInteger(prsCdPar);
    q->Open();
    if (!q->IsEmpty()) {
      auto v = [q](const char* c) { return VarToStr(q->FieldValue(QLatin1String(c))); };
      descr = QStringLiteral("%1, %2 %3 %4, %5; %6")
                  .arg(q->FieldByName("PRS_CD_PAR")->AsInteger())
                  .arg(v("PRS_SURNAME"), v("PRS_NAME"), v("PRS_PATRONYMIC"), q->FieldByName("PRS_DT_BITH")->AsString(),
                       v("FAMREL_NAME"));
    }
    q->Close();
    return true;
  } catch (const std::exception& e) {
    // The shared read query is closed on this path as well, so the next user does not find it open
    // on this statement.
    Qry->IBqryRead1()->Close();
    AppHandleException(this, e);
    return false;
  }
}
