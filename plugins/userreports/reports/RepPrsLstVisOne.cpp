// Single visits of young patients: one statement with bound parameters, its
// rows appended with the dotted diagnosis code.
#include "RepPrsLstVisOne.h"

#include "ClientDataSet.h"
#include "DTools2Text.h"
#include "AppHandlers.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

// Neither the dataset nor the query is owned. The codes and the sex are trimmed here because Build
// and GetPrmDescr decide by isEmpty whether a filter was given, so a blank value counts as none.
TRepPrsLstVisOne::TRepPrsLstVisOne(TClientDataSet* ds, TIBQuery* query, const QDate& dtBeg, const QDate& dtEnd,
                                   quint8 prsAgeBeg, quint8 prsAgeEnd, const QString& dsUnCdBeg,
                                   const QString& dsUnCdEnd, const QString& prsSex)
    : DS(ds), Query(query), DtBeg(dtBeg), DtEnd(dtEnd), PrsAgeBeg(prsAgeBeg), PrsAgeEnd(prsAgeEnd),
      DSUnCdBeg(dsUnCdBeg.trimmed()), DSUnCdEnd(dsUnCdEnd.trimmed()), PrsSex(prsSex.trimmed()),
      Indic(std::make_unique<TfrmIndic>(nullptr)) {
  Indic->show();
  // The caller's dataset may still be open with the fields and index of an earlier use, so it is
  // closed and stripped before the new fields are added.
  DS->Close();
  DS->FieldDefs.Clear();
  DS->IndexDefs.Clear();
  DS->SetIndexName(QString());
  DS->SetIndexFieldNames(QString());
  DS->FieldDefs.Add(QStringLiteral("PRS_CD"), ftInteger, 0);
  for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC"}) DS->FieldDefs.Add(QLatin1String(f), ftString, 40);
  DS->FieldDefs.Add(QStringLiteral("PRS_SEX"), ftString, 1);
  DS->FieldDefs.Add(QStringLiteral("PRS_DT_BITH"), ftDate, 0);
  DS->FieldDefs.Add(QStringLiteral("MDPRSSET_DESCR"), ftString, 1024);
  DS->FieldDefs.Add(QStringLiteral("VIS_DT"), ftDate, 0);
  DS->FieldDefs.Add(QStringLiteral("DSUN_CD"), ftString, 8);
  DS->CreateDataSet();
  // The statement in Build has no ORDER BY; this index is what puts the rows in order of name,
  // birth date and visit date.
  DS->SetIndexFieldNames(QStringLiteral("PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;PRS_DT_BITH;VIS_DT"));
  Indic->SetMaxValue(1);
}

// Query is used here, so the caller must keep it alive until this object is gone.
TRepPrsLstVisOne::~TRepPrsLstVisOne() {
  Indic.reset();
  Query->Unprepare();  // closes it too
}

// Appends to whatever DS holds and empties nothing, so a second call would add the rows again. On
// an error the rows already posted stay in DS.
bool TRepPrsLstVisOne::Build() {
  try {
    // A single given code bounds the range on its side only.
    QString sql = QStringLiteral(
        "SELECT DISTINCT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Prs.PRS_DT_BITH, H.PRS_SEX, "
        "MPS.MDPRSSET_DESCR, VisMed.VIS_DT, VisDS.DSUN_CD FROM VISITMED VisMed "
        "INNER JOIN PERSON Prs ON (Prs.PRS_CD = VisMed.PRS_CD) "
        "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, VisMed.VIS_DT) H ON (1 = 1) "
        "LEFT OUTER JOIN MEDPERSSET MPS ON (MPS.MDPRSSET_ID = VisMed.MDPRSSET_ID) "
        "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD) "
        "INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
        "WHERE (CAST(VisMed.VIS_DT AS DATE) BETWEEN :DTBEG AND :DTEND) AND "
        "(CALCVISAGE(Prs.PRS_DT_BITH, CAST(VisMed.VIS_DT AS DATE)) BETWEEN :AGEBEG AND :AGEEND) AND "
        "(VisUsl.PRSSL_ID IS NULL) AND (VisDS.DSTP_CD = 1)");
    // Each optional condition is added under the same test that binds its parameter further down.
    // The two tests must change together, or a parameter is bound that the statement lacks, or one
    // is left unbound.
    if (!DSUnCdBeg.isEmpty()) sql += QStringLiteral(" AND (VisDS.DSUN_CD >= :DSBEG)");
    if (!DSUnCdEnd.isEmpty()) sql += QStringLiteral(" AND (VisDS.DSUN_CD <= :DSEND)");
    // The history join is outer, but a visit without a history row has a null sex, so this
    // condition drops it once a sex is given.
    if (!PrsSex.isEmpty()) sql += QStringLiteral(" AND (H.PRS_SEX = :SEX)");
    Query->Close();
    Query->SetSQL(sql);
    Query->ParamByName(QStringLiteral("DTBEG")).SetAsVariant(DtBeg);
    Query->ParamByName(QStringLiteral("DTEND")).SetAsVariant(DtEnd);
    Query->ParamByName(QStringLiteral("AGEBEG")).SetAsVariant(int(PrsAgeBeg));
    Query->ParamByName(QStringLiteral("AGEEND")).SetAsVariant(int(PrsAgeEnd));
    if (!DSUnCdBeg.isEmpty()) Query->ParamByName(QStringLiteral("DSBEG")).SetAsVariant(DSUnCdBeg);
    if (!DSUnCdEnd.isEmpty()) Query->ParamByName(QStringLiteral("DSEND")).SetAsVariant(DSUnCdEnd);
    if (!PrsSex.isEmpty()) Query->ParamByName(QStringLiteral("SEX")).SetAsVariant(PrsSex);
    Query->Open();
    for (; !Query->Eof(); Query->Next()) {
      DS->Append();
      for (const char* f : {"PRS_CD", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "MDPRSSET_DESCR"})
        DS->FieldByName(QLatin1String(f))->SetValue(Query->FieldValue(QLatin1String(f)));
      const QVariant bith = Query->FieldValue(QStringLiteral("PRS_DT_BITH"));
      const QVariant vis = Query->FieldValue(QStringLiteral("VIS_DT"));
      // A null date is stored as an empty variant, so it doesn't go through toDate; a present one
      // loses its time of day.
      DS->FieldByName(QStringLiteral("PRS_DT_BITH"))->SetValue(VarIsClear(bith) ? QVariant() : QVariant(bith.toDate()));
      DS->FieldByName(QStringLiteral("VIS_DT"))->SetValue(VarIsClear(vis) ? QVariant() : QVariant(vis.toDate()));
      DS->FieldByName(QStringLiteral("DSUN_CD"))
          ->SetValue(DgnsCdDotted(VarToStr(Query->FieldValue(QStringLiteral("DSUN_CD"))).trimmed()).left(8));
      DS->Post();
    }
    Query->Close();
    // After the appends the cursor stands near the last row; the caller gets the set at its first.
    DS->First();
    Indic->StepIt();
    return true;
  } catch (const std::exception& e) {
    ErrText = ExceptionMessage(e);
    return false;
  }
}

// A bound that wasn't given is left blank: with only the start code A00 the text reads " DS: A00 -
// ;". An absent sex adds nothing, while an absent diagnosis range is spelled out.
void TRepPrsLstVisOne::GetPrmDescr(QString& text) const {
  text = QStringLiteral("Возраст: %1 - %2;").arg(PrsAgeBeg).arg(PrsAgeEnd);
  if (!DSUnCdBeg.isEmpty() || !DSUnCdEnd.isEmpty())
    text += QStringLiteral(" DS: %1 - %2;").arg(DSUnCdBeg, DSUnCdEnd);
  else
    text += QStringLiteral(" DS: Все;");
  if (!PrsSex.isEmpty()) text += QStringLiteral(" Пол: %1;").arg(PrsSex);
}
