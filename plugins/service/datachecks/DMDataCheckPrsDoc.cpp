// Patient document checks: 12.9 (patients with more than one open social-status
// period) and its correction, which closes the overlapped periods of each
// patient (TPrsScStLst::CloseOverlaps) in one write transaction.
#include "DMDataCheckIB.h"

#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnPerson.h"
#include "StrList.h"
#include "UnPrsScSt.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <memory>

void TDtMdDataCheckIB::Check12_9(bool corrData, QStringList& lines) {
  std::vector<std::unique_ptr<TPerson>> persons;
  try {
    QString err;
    TIBQuery* q = QryOpenSql(
        DtMdQry->IBqryRead1(),
        QStringLiteral("SELECT Ps.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                       "COUNT(*) AS CNT FROM PERSSOCST Ps INNER JOIN PERSON Prs ON (Prs.PRS_CD = Ps.PRS_CD) LEFT OUTER "
                       "JOIN GET_PERSHIST(Ps.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = Ps.PRS_CD) WHERE "
                       "Ps.PRSSCST_DT_END IS NULL GROUP BY Ps.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
                       "H.PRS_SEX, Prs.PRS_DT_BITH HAVING COUNT(*) > 1 ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
                       "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH"),
        err);
    if (!q) throw Exception(err);
    struct TRow {
      int PrsCd, Cnt;
      QString Surname, Name, Patronymic, Sex, Birth;
    };
    std::vector<TRow> rows;
    for (q->First(); !q->Eof(); q->Next()) {
      auto str = [q](const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); };
      TField* birth = q->FieldByName(QStringLiteral("PRS_DT_BITH"));
      rows.push_back({q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger(), q->FieldByName(QStringLiteral("CNT"))->AsInteger(),
                      str("PRS_SURNAME"), str("PRS_NAME"), str("PRS_PATRONYMIC"), str("PRS_SEX"),
                      birth->IsNull() ? QString() : DateToStr(birth->AsDate())});
    }
    q->Close();
    QStringList found;
    for (const TRow& r : rows) {
      auto person = std::make_unique<TPerson>(DtMdObj);
      person->AddDetail(odPersSocSt);
      person->SetId(r.PrsCd);
      if (!person->LoadOnDate(Today())) throw Exception(person->LastError());
      found << QStringLiteral("%1 Код: %2 ФИО: %3 %4 %5, %6, %7, Кол: %8")
                   .arg(found.size() + 1)
                   .arg(r.PrsCd)
                   .arg(r.Surname, r.Name, r.Patronymic, r.Sex, r.Birth)
                   .arg(r.Cnt);
      persons.push_back(std::move(person));
    }
    if (found.isEmpty()) return;
    lines << QString() << QStringLiteral("*** Ошибка 12.9 *** (Список пациентов с неоднозначным определением социального статуса)")
          << QString() << found;
    if (!corrData) return;
    if (!AskYesNoDefNo(QStringLiteral("Обнаружены ошибки в проверке 12.9!%1Откоррректировать программно?").arg(QLatin1Char('\r'))))
      return;
    std::vector<TPerson*> list;
    for (const auto& p : persons) list.push_back(p.get());
    QString errText;
    if (!CorrScStOverlaps(list, lines, errText)) throw Exception(errText);
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
  }
}

bool TDtMdDataCheckIB::CorrScStOverlaps(const std::vector<TPerson*>& persons, QStringList& reportList, QString& errText) {
  errText.clear();
  const int keep = int(reportList.size());
  try {
    TWriteScope scope(DtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
    reportList << QStringLiteral("     *** О 12.9 *** Коррекция данных.");
    for (TPerson* p : persons) {
      TStringList log;
      if (!p->ScStLst()->CloseOverlaps(errText, &log)) throw Exception(errText);
      for (int i = 0; i < log.Count(); ++i) reportList << log.Strings(i);
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    // The scope rolled everything back: the lines of the undone changes go.
    errText = ExceptionMessage(e);
    while (int(reportList.size()) > keep) reportList.removeLast();
    reportList << QStringLiteral("     *** О 12.9 *** Коррекция отменена: %1").arg(errText);
    return false;
  }
}
