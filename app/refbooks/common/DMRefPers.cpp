// The patient and staff books of the reference data module: privileges
// deleted with replacement by the database, the dictionary of first names
// with its file export and load, social statuses with their kind of
// employment, family relations with the sick-leave relation code, and the
// institution's staff sets with their duplicate and completeness checks.
#include <QApplication>
#include <QFile>
#include <QSet>
#include <functional>
#include <memory>

#include <libxml/tree.h>

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DataPacket.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRef.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PlugInLaunch.h"
#include "UnGlbVar.h"
#include "XMLDocument.h"
#include "WaitCursor.h"

const QString TDtMdRef::cMdPrsSetDoubles = QStringLiteral("DOUBLES");

namespace {
using namespace RefDef;

const QString cPrsNameField = QStringLiteral("PRS_NAME");
const QString cPrsSexField = QStringLiteral("PRS_SEX");
constexpr int cPrsNameSize = 16;

// A first name as stored: its first character upper-cased, the rest as typed.
QString PersNameText(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? t : t.left(1).toUpper() + t.mid(1);
}

bool IsSex(const QString& sex) { return sex == QStringLiteral("Ж") || sex == QStringLiteral("М"); }

void SetTextOrNull(TField* f, const QString& text) {
  if (text.isEmpty()) f->Clear();
  else f->SetAsString(text);
}

// The rows of a first-names data packet; any other layout, an empty name or
// a sex other than Ж or М is refused naming the file or the row.
std::vector<std::pair<QString, QString>> ReadPersNamePacket(const QString& fileName) {
  const QString bad = QStringLiteral("Файл %1 не является пакетом данных справочника имен (DATAPACKET с полями "
                                     "PRS_NAME и PRS_SEX)").arg(fileName);
  TClientDataSet packet;
  try {
    ReadDataPacket(fileName, packet);
  } catch (const std::exception&) {
    throw Exception(bad);
  }
  if (!packet.FindField(cPrsNameField) || !packet.FindField(cPrsSexField)) throw Exception(bad);
  std::vector<std::pair<QString, QString>> out;
  int n = 0;
  for (packet.First(); !packet.Eof(); packet.Next()) {
    ++n;
    const QString name = PersNameText(packet.FieldByName(cPrsNameField)->AsString());
    const QString sex = packet.FieldByName(cPrsSexField)->AsString().trimmed().toUpper();
    if (name.isEmpty() || name.size() > cPrsNameSize)
      throw Exception(QStringLiteral("Строка %1 файла: имя '%2' пусто или длиннее %3 символов").arg(n).arg(name).arg(cPrsNameSize));
    if (!IsSex(sex))
      throw Exception(QStringLiteral("Строка %1 файла (%2): Значение поля Пол должно быть Ж или М!").arg(n).arg(name));
    out.emplace_back(name, sex);
  }
  return out;
}

TRefBookDef Prvlg() {
  TRefBookDef d = Book("IBqryPrvlg", "PRVLG", {"PRVLG_ID", "PRVLG_CD", "PRVLG_NAME"}, 0, QString(),
                       {Msg("PRVLG_CD", "Не введено значение поля 'Код'", true),
                        Msg("PRVLG_NAME", "Не введено значение поля 'Наименование'", true)});
  d.Key = QStringLiteral("PRVLG_CD");
  d.WriteKey = QStringLiteral("PRVLG_ID");
  d.Order = QStringLiteral("LPAD(PRVLG_CD, 6, '0')");
  d.Extra = [](TDtMdRef* dm, TDataSet* ds) {
    // A replacement is done by the database in one transaction; the cached
    // delete is then dropped by the reopen. A failure aborts the delete.
    auto replaced = std::make_shared<bool>(false);
    ds->BeforeDelete = [dm, replaced](TDataSet* s) {
      *replaced = false;
      const QString code = s->FieldByName("PRVLG_CD")->AsString().trimmed();
      bool withReplace = false;
      QString replaceCode;
      if (!dm->AskDelWithReplace(code, QStringLiteral("Код: %1").arg(code), withReplace, replaceCode)) throw EAbort();
      if (!withReplace) return;
      TIBSQL* q = dm->DtMdObj->RunShared(QStringLiteral("SELECT PRVLG_ID FROM PRVLG WHERE PRVLG_CD = :CD"),
                                         {{"CD", replaceCode.trimmed()}}, false);
      const QVariant replId = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
      q->Close();
      if (VarIsClear(replId)) {
        ShowErrorMsg(QStringLiteral("Код замены не найден"));
        throw EAbort();
      }
      const QVariant id = s->FieldByName("PRVLG_ID")->Value();
      if (!dm->InWriteTrans([&] {
            dm->DtMdObj->RunShared(QStringLiteral("EXECUTE PROCEDURE PRVLG_DEL_WITH_REPL(:REPL_ID, :PRVLG_ID)"),
                                   {{"REPL_ID", replId}, {"PRVLG_ID", id}}, true)
                ->Close();
          }))
        throw EAbort();
      *replaced = true;
    };
    ds->AfterDelete = [dm, replaced](TDataSet* s) {
      if (*replaced) DataSetReopenLocate(s, QStringLiteral("PRVLG_CD"));
      else ApplyUpdatesKeepPos(s, dm->DtMdObj->IBTrWrite());
    };
    // A plain delete of a privilege that rows still name is refused.
    static_cast<TIBCustomDataSet*>(ds)->OnUpdateRecord = [dm](TDataSet* s, TUpdateKind kind, TUpdateAction& action) {
      if (kind == ukDelete) {
        const QString dependent = dm->DependentTable("PRVLG_ID", "PRVLG", s->FieldByName("PRVLG_ID")->Value());
        if (!dependent.isEmpty())
          throw Exception(DependentRecordMsg(dependent));
      }
      static_cast<TIBCustomDataSet*>(s)->UpdateObject()->Apply(kind);
      action = uaApplied;
    };
  };
  return d;
}

TRefBookDef PersName() {
  TRefBookDef d = Book("IBqryPersName", "PERSNAME", {"PRS_NAME", "PRS_SEX"}, 0, QStringLiteral("Удалить запись %1: %2"),
                       {Msg("PRS_NAME", "Не введено значение поля Имя", true),
                        Msg("PRS_SEX", "Не введено значение поля Пол", true)});
  d.Key = d.QuestionField = QStringLiteral("PRS_NAME;PRS_SEX");
  d.Order = QStringLiteral("PRS_NAME, PRS_SEX");
  d.NewRow = [](TDtMdRef*, TDataSet* ds) { ds->FieldByName("PRS_SEX")->SetValue(QStringLiteral("Ж")); };
  d.Extra = [](TDtMdRef*, TDataSet* ds) {
    ds->FieldByName("PRS_NAME")->OnSetText = [](TField* f, const QString& text) { SetTextOrNull(f, PersNameText(text)); };
    TField* sex = ds->FieldByName("PRS_SEX");
    sex->OnSetText = [](TField* f, const QString& text) { SetTextOrNull(f, text.trimmed().toUpper()); };
    sex->OnValidate = [](TField* f) {
      if (!f->IsNull() && !IsSex(f->AsString().trimmed()))
        throw Exception(QStringLiteral("Значение поля Пол должно быть Ж или М!"));
    };
  };
  return d;
}

TRefBookDef SocSt() {
  TRefBookDef d = Book("IBqrySocSt", "SOCST", {"SCST_ID", "SCST_CD", "SCST_NAME", "KNDEMPL_ID", "KNDEMPL_UNIQ"}, 0, DelCd(),
                       {Msg("SCST_CD", "Не введено значение поля Код", true),
                        Msg("SCST_NAME", "Не введено значение поля Наименование", true)});
  d.Key = QStringLiteral("SCST_CD");
  d.WriteKey = QStringLiteral("SCST_ID");
  d.Joined = QStringList{"KNDEMPL_CD", "KNDEMPL_NAME"};
  d.Select = QStringLiteral(
      "SELECT ScSt.SCST_ID, ScSt.SCST_CD, ScSt.SCST_NAME, ScSt.KNDEMPL_ID, ScSt.KNDEMPL_UNIQ, KndEmpl.KNDEMPL_CD, "
      "KndEmpl.KNDEMPL_NAME FROM SOCST ScSt LEFT OUTER JOIN KINDEMPLOY KndEmpl ON (KndEmpl.KNDEMPL_ID = ScSt.KNDEMPL_ID) "
      "ORDER BY LPAD(ScSt.SCST_CD, 6,  '0')");
  d.NewRow = [](TDtMdRef*, TDataSet* ds) { ds->FieldByName("KNDEMPL_UNIQ")->SetValue(0); };
  d.Extra = [](TDtMdRef* dm, TDataSet* ds) {
    TField* f = ds->FieldByName("KNDEMPL_CD");
    f->OnValidate = [dm](TField* s) {
      QString msg;
      if (gDtMdValidate->ValidateKndEmplCd(s->Value(), false, TDtMdRef::WorkDate(), dm->ValidRslt, msg)) return;
      dm->LastError = msg;
      throw Exception(msg);
    };
    f->OnChange = [dm](TField* s) {
      SetValues(s->DataSet(), {{"KNDEMPL_ID", dm->ValidRslt.KndEmplId}, {"KNDEMPL_NAME", dm->ValidRslt.KndEmplName}});
    };
    // The required fields go to the application's handler; the post is cancelled silently.
    ds->BeforePost = [check = ds->BeforePost](TDataSet* s) {
      try {
        check(s);
      } catch (const EAbort&) {
        throw;
      } catch (const std::exception& e) {
        AppHandleException(nullptr, e);
        throw EAbort();
      }
    };
  };
  return d;
}

TRefBookDef FamRel() {
  TRefBookDef d = Book("IBqryFamRel", "FAMREL", {"FAMREL_ID", "FAMREL_NAME", "FAMREL_CD_HSPSH"}, vtInteger, DelCd(),
                       {Cd("FAMREL_ID"), Name("FAMREL_NAME", true)});
  d.Check = [](TDtMdRef*, TDataSet* ds) {
    static const QStringList allowed{"38", "39", "40", "41", "42"};
    if (allowed.contains(ds->FieldByName("FAMREL_CD_HSPSH")->AsString().trimmed())) return;
    throw Exception(QStringLiteral("Недопустимое значение поля: '%1'").arg(QStringLiteral("Код для б/л")) +
                    QStringLiteral("%1Допустимые значения: %2")
                        .arg(QStringLiteral("\r"),
                             QStringLiteral("38 - мать; 39 - отец; 40 - опекун; 41 - попечитель; 42 - иной родственник")));
  };
  return d;
}

const QString cMdPrsSetSql =
    QStringLiteral("SELECT MDPRSSET_ID, MDPRSSET_DESCR FROM MEDPERSSET WHERE (LPU_ID = %1)%2 \rORDER BY MDPRSSET_DESCR");
const QString cMdPrsSetDoublesSql = QStringLiteral(
    "SELECT DISTINCT MDPRSSET_DESCR, COUNT(*) AS CNT FROM MEDPERSSET WHERE LPU_ID = :LPU_ID GROUP BY MDPRSSET_DESCR "
    "HAVING COUNT(*) > 1");
// The sets whose description (Null and empty alike) another set of the institution shares.
const QString cMdPrsSetDoublesFilter = QStringLiteral(
    " AND (COALESCE(MDPRSSET_DESCR, '') IN (SELECT COALESCE(D.MDPRSSET_DESCR, '') FROM MEDPERSSET D "
    "WHERE D.LPU_ID = %1 GROUP BY COALESCE(D.MDPRSSET_DESCR, '') HAVING COUNT(*) > 1))");
const QString cMdPrsSetItmSql = QStringLiteral(
    "SELECT MdPrsSetItm.MDPRSSET_ID, MdPrsSetItm.DOCTSPC_ID, MdPrsSetItm.DOCTSPC_MAIN, D.DOCT_CD, D.DOCT_SURNAME, "
    "D.DOCT_NAME, D.DOCT_PATRONYMIC, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME FROM MEDPERSSETITM MdPrsSetItm "
    "INNER JOIN DOCTSPEC DSpc ON (DSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
    "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = DSpc.DOCT_ID) "
    "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DSpc.MDSPC_ID) "
    "WHERE MdPrsSetItm.MDPRSSET_ID = :MDPRSSET_ID ORDER BY D.DOCT_SURNAME");

std::vector<TRefBookDef> MakePersDefs() { return {Prvlg(), PersName(), SocSt(), FamRel()}; }

}  // namespace

const std::vector<TRefBookDef>& TDtMdRef::PersBooks() {
  static const std::vector<TRefBookDef> defs = MakePersDefs();
  return defs;
}

void TDtMdRef::MakePersBooks() {
  const std::vector<TRefBookDef>& defs = PersBooks();
  IBqryPrvlg = static_cast<TIBQuery*>(MakeBook(defs[0]));
  IBqryPersName = static_cast<TIBQuery*>(MakeBook(defs[1]));
  IBqrySocSt = static_cast<TIBQuery*>(MakeBook(defs[2]));
  IBqryFamRel = static_cast<TIBQuery*>(MakeBook(defs[3]));

  IBqryMdPrsSet = new TIBQuery(this);
  IBqryMdPrsSet->SetName(QStringLiteral("IBqryMdPrsSet"));
  IBqryMdPrsSet->SetSQL(QStringLiteral("SELECT MDPRSSET_ID, MDPRSSET_DESCR FROM MEDPERSSET WHERE LPU_ID = :LPU_ID "
                                       "ORDER BY MDPRSSET_DESCR"));
  IBqryMdPrsSet->SetReadOnly(true);
  IBqryMdPrsSet->AddField(QStringLiteral("MDPRSSET_ID"), ftUnknown);
  IBqryMdPrsSet->AddField(QStringLiteral("MDPRSSET_DESCR"), ftUnknown)->SetSize(1024);
  IBqryMdPrsSetItm = new TIBQuery(this);
  IBqryMdPrsSetItm->SetName(QStringLiteral("IBqryMdPrsSetItm"));
  IBqryMdPrsSetItm->SetSQL(cMdPrsSetItmSql);
  IBqryMdPrsSetItm->SetReadOnly(true);
  for (const char* f : {"MDPRSSET_ID", "DOCTSPC_ID", "DOCTSPC_MAIN", "DOCT_CD", "DOCT_SURNAME", "DOCT_NAME",
                        "DOCT_PATRONYMIC", "MDSPC_CD_V021", "MDSPC_NAME"})
    IBqryMdPrsSetItm->AddField(QString::fromLatin1(f), ftUnknown);
  IBqryMdPrsSetItm->AddField(QStringLiteral("C_DOCTSPC_DESCR"), ftString, 512, fkCalculated);
  IBqryMdPrsSetItm->OnCalcFields = [](TDataSet* s) {
    s->FieldByName("C_DOCTSPC_DESCR")
        ->SetAsString(QStringLiteral("%1, %2 %3 %4 (%5, %6)")
                          .arg(s->FieldByName("DOCT_CD")->AsString().trimmed(), s->FieldByName("DOCT_SURNAME")->AsString().trimmed(),
                               s->FieldByName("DOCT_NAME")->AsString().trimmed(),
                               s->FieldByName("DOCT_PATRONYMIC")->AsString().trimmed(),
                               s->FieldByName("MDSPC_CD_V021")->AsString(), s->FieldByName("MDSPC_NAME")->AsString().trimmed()));
  };
  dSrcMdPrsSet = new TDataSource(IBqryMdPrsSet);
  IBqryMdPrsSetItm->SetDataSource(dSrcMdPrsSet);
  IBqryMdPrsSet->AfterOpen = [this](TDataSet*) { IBqryMdPrsSetItm->Open(); };
  IBqryMdPrsSet->BeforeClose = [this](TDataSet*) { IBqryMdPrsSetItm->Close(); };
}

// ---------------------------------------------------------------- first names

bool TDtMdRef::RefreshPersName(const QVariant&, const QVariant&, const QString&) {
  try {
    IBqryPersName->Close();
    IBqryPersName->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRef::ClosePersName() { IBqryPersName->Close(); }

bool TDtMdRef::ExportPersName(const QString& fileName) {
  TWaitCursor wait;
  try {
    TDataSet* q = IBqryPersName;
    if (!q->Active()) q->Open();
    WriteDataPacket(fileName, {{cPrsNameField, QStringLiteral("string"), cPrsNameSize}, {cPrsSexField, QStringLiteral("string"), 1}}, q);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRef::ImportPersName(const QString& fileName, int& added) {
  TWaitCursor wait;
  added = 0;
  std::vector<std::pair<QString, QString>> rows;
  try {
    rows = ReadPersNamePacket(fileName);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  int count = 0;
  // The presence check runs in the load's transaction, so a name twice in
  // the file is inserted once.
  const bool ok = InWriteTrans([&] {
    for (const auto& [name, sex] : rows) {
      const TSqlParams params{{"PRS_NAME", name}, {"PRS_SEX", sex}};
      TIBSQL* q = DtMdObj->RunShared(
          QStringLiteral("SELECT COUNT(*) FROM PERSNAME WHERE PRS_NAME = :PRS_NAME AND PRS_SEX = :PRS_SEX"), params, true);
      const bool present = q->Fields(0).AsInteger() > 0;
      q->Close();
      if (present) continue;
      DtMdObj->RunShared(QStringLiteral("INSERT INTO PERSNAME (PRS_NAME, PRS_SEX) VALUES (:PRS_NAME, :PRS_SEX)"), params, true)
          ->Close();
      ++count;
    }
  });
  if (ok) added = count;
  return ok;
}

// ---------------------------------------------------------------- staff sets

bool TDtMdRef::RefreshMdPrsSet(const QVariant& keyValue, const QVariant&, const QString& idList, const QString&) {
  try {
    LastKey = KeyToKeep(IBqryMdPrsSet, "MDPRSSET_ID", keyValue);
    QString filter;
    if (idList == cMdPrsSetDoubles) filter = cMdPrsSetDoublesFilter.arg(ActiveLpuId());
    else if (!idList.trimmed().isEmpty()) filter = QStringLiteral(" AND MDPRSSET_ID IN (%1)").arg(CsvToIdList(idList));
    ReopenWith(IBqryMdPrsSet, cMdPrsSetSql.arg(ActiveLpuId()).arg(filter), "MDPRSSET_ID",
               VarIsClear(LastKey) ? VarNull() : QVariant(int(VarToIntDef(LastKey, -1))));
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRef::GetMdPrsSetDoubleIds(int lpuId, QString& idList) {
  idList = QStringLiteral("-1");
  try {
    TIBSQL* q = DtMdObj->RunShared(cMdPrsSetDoublesSql, {{"LPU_ID", lpuId}}, false);
    const bool any = !q->Eof();
    q->Close();
    if (any) idList = cMdPrsSetDoubles;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TDtMdRef::GetMdPrsSetDoubles(int lpuId, QStringList& list) {
  list.clear();
  try {
    TIBSQL* q = DtMdObj->RunShared(cMdPrsSetDoublesSql, {{"LPU_ID", lpuId}}, false);
    for (; !q->Eof(); q->Next())
      list << QStringLiteral("%1; Кол = %2").arg(q->Fields(0).AsString().trimmed()).arg(q->Fields(1).AsInteger());
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TDtMdRef::GetMdPrsSetDoctIsNull(int lpuId, QStringList& list) {
  list.clear();
  try {
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT MdPrsSetItm.MDPRSSET_ID, MdPrsSet.MDPRSSET_DESCR FROM MEDPERSSETITM MdPrsSetItm "
                       "INNER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = MdPrsSetItm.MDPRSSET_ID) "
                       "INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
                       "WHERE (MdPrsSet.LPU_ID = :LPU_ID) AND (DoctSpc.DOCT_ID IS NULL)"),
        {{"LPU_ID", lpuId}}, false);
    for (; !q->Eof(); q->Next())
      list << QStringLiteral("%1, %2").arg(q->Fields(0).AsInteger()).arg(q->Fields(1).AsString().trimmed());
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TDtMdRef::UpdMdPrsSetDescr() {
  TWaitCursor wait;
  InWriteTrans([this] {
    DtMdObj->RunShared(QStringLiteral("EXECUTE PROCEDURE UPD_MEDPERSSET_DESCR"), {}, true)->Close();
  });
}
