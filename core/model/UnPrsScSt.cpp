#include "UnPrsScSt.h"

#include <algorithm>

#include "StrList.h"
#include "VarUtils.h"

const TPrsChildDef& TPrsScSt::Definition() {
  static const TPrsChildDef def{"PERSSOCST", "PRSSCST_ID", "GEN_PRSSCST_ID", "PRS_CD",
    {
     {"JOB_ID", TPrsColKind::Int},
     {"PRFS_ID", TPrsColKind::Int},
     {"PRSSCST_CLASS", TPrsColKind::Str},
     {"PRSSCST_DT_BEG", TPrsColKind::Date},
     {"PRSSCST_DT_END", TPrsColKind::Date},
     {"PRSSCST_JOB_NAME", TPrsColKind::Str},
     {"PRSSCST_NMB", TPrsColKind::Str},
     {"PRSSCST_PRFS_NAME", TPrsColKind::Str},
     {"PRSSCST_SER", TPrsColKind::Str},
     {"SCST_ID", TPrsColKind::Int},
    }, 0};
  return def;
}

TPrsScSt::TPrsScSt(TDtMdObj* dtMdObj) : TPrsChild(dtMdObj, Definition()) {
  SetAdoptFoundId(true);
  SetKeepFoundRow(true);
}

void TPrsScSt::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT PRSSCST_ID FROM PERSSOCST WHERE (PRS_CD = :PRS_CD) AND (PRSSCST_DT_BEG <= :DT_BEG)");
  FSqlParams = {{QStringLiteral("PRS_CD"), FOwnerId}, {QStringLiteral("DT_BEG"), Value(QStringLiteral("PRSSCST_DT_BEG"))}};
}

void TPrsScSt::GetUpdateSql(QString& sql) {
  sql = ParamUpdateSql(QStringLiteral("PERSSOCST"),
                       {{QStringLiteral("PRSSCST_ID"), FId}, {QStringLiteral("PRSSCST_DT_END"), Value(QStringLiteral("PRSSCST_DT_END"))}},
                       QStringLiteral("PRSSCST_ID"));
}

TPrsScStLst::TPrsScStLst(TDtMdObj* dtMdObj)
    : TPrsChildLst(&ObjModelCreate<TPrsScSt>, dtMdObj, TPrsScSt::Definition(), "PrsScSt") {}

void TPrsScSt::GetDescr(QString& descr) {
  const QVariant end = Value(QStringLiteral("PRSSCST_DT_END"));
  descr = QStringLiteral("  Код: %1, Соц стат: %2; Дата нач: '%3'; Дата кон: %4")
              .arg(FOwnerId)
              .arg(Value(QStringLiteral("SCST_ID")).toInt())
              .arg(DateToStr(Value(QStringLiteral("PRSSCST_DT_BEG")).toDate()),
                   VarIsNull(end) ? QString() : DateToStr(end.toDate()));
}

bool TPrsScStLst::CloseOverlaps(QString& error, TStringList* log) {
  error.clear();
  if (Count() < 2) return true;
  const QString begCol = QStringLiteral("PRSSCST_DT_BEG"), endCol = QStringLiteral("PRSSCST_DT_END");
  std::vector<QDate> dates;
  for (int i = 0; i < Count(); ++i) dates.push_back(static_cast<TPrsScSt*>(GetItem(i))->Value(begCol).toDate());
  std::sort(dates.begin(), dates.end());
  dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
  QDate limit = dates.back().addDays(-1);
  for (int d = int(dates.size()) - 2; d >= 0; --d) {
    for (int i = 0; i < Count(); ++i) {
      auto* item = static_cast<TPrsScSt*>(GetItem(i));
      if (item->Value(begCol).toDate() != dates[size_t(d)] || !VarIsNull(item->Value(endCol))) continue;
      item->SetValue(endCol, limit);
      item->SetDataSetState(dssEdit);
      if (!item->Post(log)) {
        error = item->LastError();
        return false;
      }
    }
    limit = dates[size_t(d)].addDays(-1);
  }
  return true;
}
