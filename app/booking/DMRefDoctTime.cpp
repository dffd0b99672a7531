// The time sheet of TDtMdRefDoct: days, reception segments, the overlap
// check and the generator.
#include <vector>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRefDoct.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
const QString cTimeNotGiven = QStringLiteral("Не указано значение поля '%1'");
const QString cTimeHasBookings = QStringLiteral("Удаление невозможно: на время приёма есть записи пациентов.");

void timeRequire(TDataSet* ds, const char* field, const char* label) {
  if (Fld(ds, field)->IsNull()) throw Exception(cTimeNotGiven.arg(QString::fromUtf8(label)));
}

QString timeDayText(const QVariant& v) {
  return VarIsClear(v) ? QString() : v.toDate().toString(gFormatSettings.ShortDateFormat);
}

QString timeLongText(const QVariant& v) {
  return VarIsClear(v) ? QString() : v.toTime().toString(gFormatSettings.LongTimeFormat);
}

QVariant timeOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }

struct TTimeSegmItem {
  QVariant Id;
  QTime Beg, End;
};
}  // namespace

void TDtMdRefDoct::MakeTimeSheet() {
  // Days.
  TIBQuery* d = IBqryTimeTrackEdt = new TIBQuery(this);
  d->SetName(QStringLiteral("IBqryTimeTrackEdt"));
  d->SetSQL(QStringLiteral("SELECT TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID FROM TIMETRACK WHERE (DOCT_ID = :DOCT_ID) AND "
                           "(LPU_ID = :LPU_ID) ORDER BY TMTR_DT"));
  for (const char* f : {"TMTR_ID", "DOCT_ID", "TMTR_DT", "LPU_ID"}) d->AddField(QLatin1String(f), ftUnknown);
  d->AddField(QStringLiteral("C_TMTR_WDAY"), ftString, 3, fkCalculated);
  Fld(d, "TMTR_DT")->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  IBupdTimeTrack = new TIBUpdateSQL(this);
  IBupdTimeTrack->setObjectName(QStringLiteral("IBupdTimeTrack"));
  UpdateSqlSetStatements(IBupdTimeTrack, QStringLiteral("TIMETRACK"), {"TMTR_ID", "DOCT_ID", "TMTR_DT", "LPU_ID"},
                         {QStringLiteral("TMTR_ID")});
  d->SetUpdateObject(IBupdTimeTrack);
  d->SetCachedUpdates(true);
  d->OnCalcFields = [](TDataSet* ds) {
    static const char* const days[] = {"Пнд", "Втр", "Срд", "Чтв", "Птн", "Сбт", "Вск"};
    const QDate dt = Fld(ds, "TMTR_DT")->IsNull() ? QDate() : Fld(ds, "TMTR_DT")->AsDate();
    Fld(ds, "C_TMTR_WDAY")->SetAsString(dt.isValid() ? QString::fromUtf8(days[dt.dayOfWeek() - 1]) : QString());
  };
  d->BeforeInsert = [this](TDataSet*) {
    if (!DoctWritten()) {
      ShowInfoMsg(QStringLiteral("Врач еще не записан в базу данных!"));
      throw EAbort();
    }
  };
  d->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "DOCT_ID")->SetValue(DoctId());
    Fld(ds, "TMTR_DT")->SetValue(gPrivVar->DtWork);
    Fld(ds, "LPU_ID")->SetValue(FLpuId);
  };
  Fld(d, "TMTR_DT")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  d->BeforePost = [this](TDataSet* ds) {
    timeRequire(ds, "TMTR_DT", "Дата");
    QString err;
    if (!CheckDateText(timeDayText(Val(ds, "TMTR_DT")), err)) throw Exception(err);
    if (ds->State() == dsInsert)
      Fld(ds, "TMTR_ID")->SetValue(
          QryGetValue(FQry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_TMTR_ID, 1) FROM RDB$DATABASE"), 0));
  };
  d->AfterScroll = [this](TDataSet*) { RangeTimeSegm(); };
  d->BeforeDelete = [this](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с 'Дата': %1 ?").arg(timeDayText(Val(ds, "TMTR_DT"))))) throw EAbort();
    if (DayHasBookings(QStringLiteral("S.TMTR_ID = :ID"), Val(ds, "TMTR_ID"))) {
      ShowWarningMsg(cTimeHasBookings);
      throw EAbort();
    }
    // The segments of the day go first, without their own question.
    RangeTimeSegm();
    FNoSegmAsk = true;
    try {
      while (!clDSTimeSegm->IsEmpty()) {
        clDSTimeSegm->First();
        clDSTimeSegm->Delete();
      }
    } catch (...) {
      FNoSegmAsk = false;
      throw;
    }
    FNoSegmAsk = false;
  };
  d->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    FRecText = QStringLiteral("Вкладка 'Расписание / Дата приёма' Запись: Дата: '%1'").arg(timeDayText(Val(ds, "TMTR_DT")));
    IBupdTimeTrack->Apply(kind);
    action = uaApplied;
  };
  d->AfterPost = [this](TDataSet* ds) { ApplyDetail(static_cast<TIBQuery*>(ds)); };
  d->AfterDelete = [this](TDataSet* ds) {
    ApplyDetail(static_cast<TIBQuery*>(ds));
    RangeTimeSegm();
  };

  // Segments of all days of the doctor.
  TIBQuery* s = IBqryTimeSegmEdt = new TIBQuery(this);
  s->SetName(QStringLiteral("IBqryTimeSegmEdt"));
  s->SetSQL(QStringLiteral(
      "SELECT S.TMSGM_ID, S.TMTR_ID, S.TMSGM_TM_BEG, S.TMSGM_TM_END, S.PODR_ID, S.MDSPC_ID, P.PODR_CD_JOIN, "
      "P.PODR_NAME_JOIN, M.MDSPC_CD_V021, M.MDSPC_NAME FROM TIMESEGM S INNER JOIN TIMETRACK T ON (T.TMTR_ID = S.TMTR_ID) "
      "LEFT OUTER JOIN PODR P ON (P.PODR_ID = S.PODR_ID) LEFT OUTER JOIN MEDSPEC M ON (M.MDSPC_ID = S.MDSPC_ID) "
      "WHERE T.DOCT_ID = :DOCT_ID"));
  static const char* const segmFields[] = {"TMSGM_ID",     "TMTR_ID",        "TMSGM_TM_BEG",  "TMSGM_TM_END", "PODR_ID",
                                           "MDSPC_ID",     "PODR_CD_JOIN",   "PODR_NAME_JOIN", "MDSPC_CD_V021", "MDSPC_NAME"};
  for (const char* f : segmFields) s->AddField(QLatin1String(f), ftUnknown);
  const QStringList segmKeys{QStringLiteral("TMSGM_ID")};
  IBupdTimeSegm = new TIBUpdateSQL(this);
  IBupdTimeSegm->setObjectName(QStringLiteral("IBupdTimeSegm"));
  UpdateSqlSetStatements(IBupdTimeSegm, QStringLiteral("TIMESEGM"),
                         {"TMSGM_ID", "TMTR_ID", "TMSGM_TM_BEG", "TMSGM_TM_END", "PODR_ID", "MDSPC_ID"}, segmKeys);
  s->SetUpdateObject(IBupdTimeSegm);
  s->SetCachedUpdates(true);
  s->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    FRecText =
        QStringLiteral("Вкладка 'Расписание / Время приёма' Запись: Т нач: '%1'").arg(timeLongText(Val(ds, "TMSGM_TM_BEG")));
    IBupdTimeSegm->Apply(kind);
    action = uaApplied;
  };
  s->AfterPost = [this](TDataSet* ds) { ApplyDetail(static_cast<TIBQuery*>(ds)); };
  s->AfterDelete = [this](TDataSet* ds) { ApplyDetail(static_cast<TIBQuery*>(ds)); };

  TClientDataSet* c = clDSTimeSegm = new TClientDataSet(QStringLiteral("clDSTimeSegm"), this);
  for (const char* f : segmFields) c->AddField(QLatin1String(f), ftUnknown);
  for (const char* f : {"TMSGM_TM_BEG", "TMSGM_TM_END"}) {
    Fld(c, f)->SetDisplayFormat(QStringLiteral("hh:nn"));
    Fld(c, f)->SetEditMask(QStringLiteral("!90:00;1;_"));
  }
  c->BeforeInsert = [this](TDataSet*) {
    if (!IBqryTimeTrackEdt->Active() || IBqryTimeTrackEdt->IsEmpty()) {
      ShowInfoMsg(QStringLiteral("Не введена дата приема!"));
      throw EAbort();
    }
  };
  c->OnNewRecord = [this](TDataSet* ds) { Fld(ds, "TMTR_ID")->SetValue(Val(IBqryTimeTrackEdt, "TMTR_ID")); };
  Fld(c, "PODR_CD_JOIN")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  Fld(c, "PODR_CD_JOIN")->OnValidate = [this](TField* f) {
    if (gPrivVar->LPUId == -1) throw Exception(QStringLiteral("ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)"));
    QString err;
    if (!gDtMdValidate->ValidatePodrCd(gPrivVar->LPUId, f->Value(), false, FPrm, err)) throw Exception(err);
  };
  Fld(c, "PODR_CD_JOIN")->OnChange = [this](TField* f) {
    Fld(f->DataSet(), "PODR_ID")->SetValue(f->IsNull() ? VarNull() : timeOrNull(FPrm.PodrId));
    Fld(f->DataSet(), "PODR_NAME_JOIN")->SetValue(f->IsNull() ? VarNull() : timeOrNull(FPrm.PodrNameJoin));
  };
  Fld(c, "MDSPC_CD_V021")->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateMdSpcCd(f->Value(), true, FPrm, err)) throw Exception(err);
  };
  Fld(c, "MDSPC_CD_V021")->OnChange = [this](TField* f) {
    Fld(f->DataSet(), "MDSPC_ID")->SetValue(timeOrNull(FPrm.MdSpcId));
    Fld(f->DataSet(), "MDSPC_NAME")->SetValue(timeOrNull(FPrm.MdSpcName));
  };
  c->BeforePost = [this](TDataSet* ds) {
    timeRequire(ds, "TMSGM_TM_BEG", "Т нач");
    timeRequire(ds, "TMSGM_TM_END", "Т кон");
    timeRequire(ds, "MDSPC_ID", "Код спец");
    if (!IBqryDoctSpecEdt->Active() ||
        VarIsClear(IBqryDoctSpecEdt->Lookup(QStringLiteral("MDSPC_ID"), Val(ds, "MDSPC_ID"), QStringLiteral("MDSPC_ID"))))
      throw Exception(QStringLiteral("Значение 'Код спец' не найдено в списке специальностей медперсонала"));
    // A segment that ends before it begins would never hold a booking.
    if (Fld(ds, "TMSGM_TM_END")->Value().toTime() < Fld(ds, "TMSGM_TM_BEG")->Value().toTime())
      throw Exception(QStringLiteral("Время конечное меньше времени начального!"));
    if (Fld(ds, "TMSGM_ID")->IsNull())
      Fld(ds, "TMSGM_ID")->SetValue(
          QryGetValue(FQry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_TMSGM_ID, 1) FROM RDB$DATABASE"), 0));
  };
  c->BeforeEdit = [this, segmKeys](TDataSet* ds) { RememberKey(static_cast<TClientDataSet*>(ds), segmKeys); };
  c->BeforeDelete = [this, segmKeys](TDataSet* ds) {
    if (!FNoSegmAsk &&
        !AskOkCancel(QStringLiteral("Удалить запись с 'Т нач': %1 ?").arg(timeLongText(Val(ds, "TMSGM_TM_BEG")))))
      throw EAbort();
    if (DayHasBookings(QStringLiteral("S.TMSGM_ID = :ID"), Val(ds, "TMSGM_ID"))) {
      ShowWarningMsg(cTimeHasBookings);
      throw EAbort();
    }
    RememberKey(static_cast<TClientDataSet*>(ds), segmKeys);
    if (!HandToSource(static_cast<TClientDataSet*>(ds), IBqryTimeSegmEdt, segmKeys, true)) throw EAbort();
  };
  c->BeforeCancel = [this](TDataSet*) { FHandKey.clear(); };
  c->AfterPost = [this, segmKeys](TDataSet* ds) {
    if (FLoading) return;
    auto* cds = static_cast<TClientDataSet*>(ds);
    const QVariant beg = Val(ds, "TMSGM_TM_BEG");
    HandToSource(cds, IBqryTimeSegmEdt, segmKeys, false);
    FHandKey.clear();
    RangeTimeSegm();
    cds->Locate(QStringLiteral("TMSGM_TM_BEG"), beg);
  };
}

bool TDtMdRefDoct::DayHasBookings(const QString& where, const QVariant& id) {
  return !VarIsClear(id) &&
         CountById(QStringLiteral("SELECT COUNT(*) FROM PERSUSL PU INNER JOIN TIMESEGM S ON (S.TMSGM_ID = PU.TMSGM_ID) "
                                  "WHERE ") +
                       where,
                   id) > 0;
}

int TDtMdRefDoct::CountById(const QString& sql, const QVariant& id) {
  TIBQuery* q = FQry->IBqryRead2();
  q->Close();
  q->SetSQL(sql);
  q->ParamByName(QStringLiteral("ID")).SetAsVariant(id);
  q->Open();
  const int n = q->Field(0)->AsInteger();
  q->Close();
  return n;
}

void TDtMdRefDoct::RangeTimeSegm() {
  if (FLoading || !clDSTimeSegm->Active()) return;
  clDSTimeSegm->CancelRange();
  clDSTimeSegm->SetIndexName(QStringLiteral("PRIMARY"));
  const QVariant id = IBqryTimeTrackEdt->Active() && !IBqryTimeTrackEdt->IsEmpty() ? Val(IBqryTimeTrackEdt, "TMTR_ID")
                                                                                     : QVariant(-1);
  clDSTimeSegm->SetRange(id, id);
}

bool TDtMdRefDoct::CheckTimeSegmOverlap(QString& msg) {
  msg.clear();
  TIBQuery* days = IBqryTimeTrackEdt;
  if (!days->Active() || !clDSTimeSegm->Active()) return true;
  const TBookmark bm = days->GetBookmark();
  days->DisableControls();
  clDSTimeSegm->DisableControls();
  bool ok = true;
  try {
    const int fId = Fld(clDSTimeSegm, "TMSGM_ID")->Index();
    const int fBeg = Fld(clDSTimeSegm, "TMSGM_TM_BEG")->Index();
    const int fEnd = Fld(clDSTimeSegm, "TMSGM_TM_END")->Index();
    for (days->First(); ok && !days->Eof(); days->Next()) {
      RangeTimeSegm();
      std::vector<TTimeSegmItem> lst;
      for (int r = 0; r < clDSTimeSegm->RecordCount(); ++r)
        lst.push_back({clDSTimeSegm->RowValue(r, fId), clDSTimeSegm->RowValue(r, fBeg).toTime(),
                       clDSTimeSegm->RowValue(r, fEnd).toTime()});
      for (const TTimeSegmItem& sg : lst) {
        for (const TTimeSegmItem& p : lst) {
          if (&p == &sg) continue;
          // Equal ends count: segments that touch overlap.
          if ((p.Beg <= sg.Beg && sg.Beg <= p.End) || (p.Beg <= sg.End && sg.End <= p.End)) {
            msg = QStringLiteral("Пересечение времени: %1 - %2 для даты: %3")
                      .arg(sg.Beg.toString(gFormatSettings.LongTimeFormat), sg.End.toString(gFormatSettings.LongTimeFormat),
                           timeDayText(Val(days, "TMTR_DT")));
            ok = false;
            break;
          }
        }
        if (!ok) break;
      }
    }
  } catch (const std::exception& e) {
    msg = ExceptionMessage(e);
    ok = false;
  }
  if (days->BookmarkValid(bm)) days->GotoBookmark(bm);
  RangeTimeSegm();
  clDSTimeSegm->EnableControls();
  days->EnableControls();
  return ok;
}

bool TDtMdRefDoct::GenerateTimeSheet(int doctId, int podrId, const QDate& dtBeg, const QDate& dtEnd, const QTime& tmBeg,
                                     const QTime& tmEnd, int mdSpcId, const std::array<bool, 7>& days, int lpuId) {
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  try {
    TWriteScope scope(tr, TWriteScope::RefuseCallers);
    TIBSQL findDay, insDay, findSegm, insSegm, gen;
    for (TIBSQL* s : {&findDay, &insDay, &findSegm, &insSegm, &gen}) s->SetTransaction(tr);
    findDay.SetSQL(QStringLiteral(
        "SELECT TMTR_ID FROM TIMETRACK WHERE (DOCT_ID = :DOCT_ID) AND (TMTR_DT = :TMTR_DT) AND (LPU_ID = :LPU_ID)"));
    insDay.SetSQL(QStringLiteral(
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (:TMTR_ID, :DOCT_ID, :TMTR_DT, :LPU_ID)"));
    findSegm.SetSQL(QStringLiteral("SELECT TMSGM_ID FROM TIMESEGM WHERE (TMTR_ID = :TMTR_ID) AND (TMSGM_TM_BEG = :TM_BEG) "
                                   "AND (TMSGM_TM_END = :TM_END) AND (MDSPC_ID = :MDSPC_ID)"));
    insSegm.SetSQL(QStringLiteral("INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, PODR_ID, MDSPC_ID) "
                                  "VALUES (:TMSGM_ID, :TMTR_ID, :TM_BEG, :TM_END, :PODR_ID, :MDSPC_ID)"));
    // No department is written as an empty one, as the editor does.
    const QVariant podr = podrId == -1 ? VarNull() : QVariant(podrId);
    const auto newId = [&gen](const char* sql) {
      gen.SetSQL(QLatin1String(sql));
      gen.ExecQuery();
      const int id = gen.Fields(0).AsVariant().toInt();
      gen.Close();
      return id;
    };
    QDate dt = dtBeg;
    do {
      if (days[size_t(dt.dayOfWeek() - 1)]) {
        findDay.ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
        findDay.ParamByName(QStringLiteral("TMTR_DT")).SetAsDate(dt);
        findDay.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
        findDay.ExecQuery();
        int dayId = findDay.Eof() ? -1 : findDay.Fields(0).AsVariant().toInt();
        findDay.Close();
        if (dayId == -1) {
          dayId = newId("SELECT GEN_ID(GEN_TMTR_ID, 1) FROM RDB$DATABASE");
          insDay.ParamByName(QStringLiteral("TMTR_ID")).SetAsInteger(dayId);
          insDay.ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
          insDay.ParamByName(QStringLiteral("TMTR_DT")).SetAsDate(dt);
          insDay.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
          insDay.ExecQuery();
          insDay.Close();
        }
        findSegm.ParamByName(QStringLiteral("TMTR_ID")).SetAsInteger(dayId);
        findSegm.ParamByName(QStringLiteral("TM_BEG")).SetAsVariant(tmBeg);
        findSegm.ParamByName(QStringLiteral("TM_END")).SetAsVariant(tmEnd);
        findSegm.ParamByName(QStringLiteral("MDSPC_ID")).SetAsInteger(mdSpcId);
        findSegm.ExecQuery();
        const bool has = !findSegm.Eof();
        findSegm.Close();
        if (!has) {
          insSegm.ParamByName(QStringLiteral("TMSGM_ID")).SetAsInteger(newId("SELECT GEN_ID(GEN_TMSGM_ID, 1) FROM RDB$DATABASE"));
          insSegm.ParamByName(QStringLiteral("TMTR_ID")).SetAsInteger(dayId);
          insSegm.ParamByName(QStringLiteral("TM_BEG")).SetAsVariant(tmBeg);
          insSegm.ParamByName(QStringLiteral("TM_END")).SetAsVariant(tmEnd);
          insSegm.ParamByName(QStringLiteral("PODR_ID")).SetAsVariant(podr);
          insSegm.ParamByName(QStringLiteral("MDSPC_ID")).SetAsInteger(mdSpcId);
          insSegm.ExecQuery();
          insSegm.Close();
        }
      }
      dt = dt.addDays(1);
    } while (dt <= dtEnd);
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

int TDtMdRefDoct::GenerateTimeSheets(const QList<int>& doctIds, int podrId, const QDate& dtBeg, const QDate& dtEnd,
                                     const QTime& tmBeg, const QTime& tmEnd, const std::array<bool, 7>& days, int lpuId) {
  int done = 0;
  QStringList skipped;
  TIBQuery* q = FQry->IBqryRead3();
  for (int doctId : doctIds) {
    if (IBqryDoct->Active()) IBqryDoct->Locate(QStringLiteral("DOCT_ID"), doctId);
    QVariant spc, name;
    try {
      q->Close();
      q->SetSQL(QStringLiteral("SELECT FIRST 1 S.MDSPC_ID FROM DOCTSPEC S WHERE S.DOCT_ID = :DOCT_ID ORDER BY S.DOCTSPC_ID"));
      q->ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
      q->Open();
      spc = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
      q->Close();
      if (VarIsClear(spc)) {
        q->SetSQL(QStringLiteral("SELECT DOCT_CD, DOCT_SURNAME, DOCT_NAME FROM DOCT WHERE DOCT_ID = :DOCT_ID"));
        q->ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
        q->Open();
        skipped << (q->IsEmpty() ? QString::number(doctId)
                                 : QStringLiteral("%1 %2 %3")
                                       .arg(q->Field(0)->AsString(), q->Field(1)->AsString(), q->Field(2)->AsString())
                                       .trimmed());
        q->Close();
        continue;
      }
    } catch (const std::exception& e) {
      AppHandleException(this, e);
      continue;
    }
    if (GenerateTimeSheet(doctId, podrId, dtBeg, dtEnd, tmBeg, tmEnd, spc.toInt(), days, lpuId)) ++done;
  }
  if (!skipped.isEmpty())
    ShowWarningMsg(QStringLiteral("Расписание не создано: у врачей нет специальности:\r") + skipped.join(QLatin1Char('\r')));
  RefreshDoctList(VarNull(), VarNull(), FOnlyActive);
  return done;
}
