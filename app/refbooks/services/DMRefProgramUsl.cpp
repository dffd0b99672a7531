/*
 * Keeps a master query of service programmes and a detail query with the items of the current
 * programme, linked through dSrcProgramUsl, so that opening or closing the master takes the detail
 * along. Edits are cached in the data sets; the Before handlers check or confirm them, and
 * AfterPost and AfterDelete write them through the shared write transaction. Typing a service code
 * or payment type validates it into FPrm, from which the change handlers copy key and names before
 * they look up a price. RecalcPrices and AddUslSet work by direct SQL instead and do not reopen
 * the data sets.
 */
#include "DMRefProgramUsl.h"

#include <vector>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "ConvText.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
// Text of nothing but blanks counts as missing. The message is shown here, so EAbort just stops
// the post without a second one.
void prgUslRequire(TDataSet* ds, const char* field, const char* label) {
  if (VarToStr(ds->FieldByName(QLatin1String(field))->Value()).trimmed().isEmpty()) {
    ShowErrorMsg(QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(label)));
    throw EAbort();
  }
}
int prgUslLpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }
}  // namespace

TDtMdRefProgramUsl::TDtMdRefProgramUsl(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefProgramUsl"));
  // The master comes first because the detail query is linked to its data source. The DtMdSet
  // calls follow both, since they are given just this module and the queries must already belong
  // to it.
  MakeProgramUsl();
  MakeProgramUslItm();
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
}

TDtMdRefProgramUsl::~TDtMdRefProgramUsl() {
  // Closing the master runs its BeforeClose handler, which closes the detail, so both queries must
  // still exist here. The detail is then unlinked before the source it points to is deleted.
  IBqryProgramUsl->Close();
  IBqryProgramUslItm->SetDataSource(nullptr);
  delete dSrcProgramUslItm;
  delete dSrcProgramUsl;
}

void TDtMdRefProgramUsl::MakeProgramUsl() {
  TIBQuery* q = IBqryProgramUsl = new TIBQuery(this);
  q->SetName(QStringLiteral("IBqryProgramUsl"));
  // The outer join keeps a programme without items, whose sum is then NULL. Items of 2 at 150.00
  // and 1 at 80.00 give 380.00; an item without a price adds nothing to the sum.
  q->SetSQL(QStringLiteral("SELECT P.PRGUSL_ID, P.PRGUSL_CD, P.PRGUSL_NAME, P.PRGUSL_DT, SUM(I.PRGUSLITM_PRICE * I.PRGUSLITM_QTTY) "
                           "AS PRGUSL_SM FROM PROGRAMUSL P LEFT OUTER JOIN PROGRAMUSLITM I ON (I.PRGUSL_ID = P.PRGUSL_ID) "
                           "GROUP BY P.PRGUSL_ID, P.PRGUSL_CD, P.PRGUSL_NAME, P.PRGUSL_DT ORDER BY P.PRGUSL_CD"));
  q->AddField(QStringLiteral("PRGUSL_ID"), ftInteger);
  q->AddField(QStringLiteral("PRGUSL_CD"), ftString, 8);
  q->AddField(QStringLiteral("PRGUSL_NAME"), ftString, 240);  // as the column: a longer name is kept whole
  TField* dt = q->AddField(QStringLiteral("PRGUSL_DT"), ftDate);
  dt->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
  dt->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  q->AddField(QStringLiteral("PRGUSL_SM"), ftBCD)->SetDisplayFormat(QStringLiteral("#,###.00"));
  IBupdProgramUsl = new TIBUpdateSQL(this);
  IBupdProgramUsl->setObjectName(QStringLiteral("IBupdProgramUsl"));
  // PRGUSL_SM is left out of the written columns because the query computes it from the items.
  UpdateSqlSetStatements(IBupdProgramUsl, QStringLiteral("PROGRAMUSL"), {"PRGUSL_ID", "PRGUSL_CD", "PRGUSL_NAME", "PRGUSL_DT"},
                         {QStringLiteral("PRGUSL_ID")});
  q->SetUpdateObject(IBupdProgramUsl);
  q->SetCachedUpdates(true);
  dSrcProgramUsl = new TDataSource(q);
  q->OnNewRecord = [](TDataSet* ds) { ds->FieldByName(QStringLiteral("PRGUSL_DT"))->SetValue(QDate::currentDate()); };
  // The key of the current row is noted before an edit or insert begins, so that a cancelled
  // insert can return to the row the user came from. On an empty table the noted value is cleared
  // and AfterCancel stays where it is.
  const auto remember = [this](TDataSet* ds) {
    FPosBeforeEdit = ds->IsEmpty() ? QVariant() : ds->FieldValue(QStringLiteral("PRGUSL_ID"));
  };
  q->BeforeEdit = remember;
  q->BeforeInsert = remember;
  q->AfterCancel = [this](TDataSet* ds) {
    if (!VarIsClear(FPosBeforeEdit)) ds->Locate(QStringLiteral("PRGUSL_ID"), FPosBeforeEdit);
  };
  q->BeforePost = [this](TDataSet* ds) {
    prgUslRequire(ds, "PRGUSL_CD", "Код");
    prgUslRequire(ds, "PRGUSL_NAME", "Наименование");
    prgUslRequire(ds, "PRGUSL_DT", "Дата");
    // The key is drawn just for a new row, and after the required fields have passed, so a refused
    // post uses up no generator value.
    if (ds->State() == dsInsert)
      ds->FieldByName(QStringLiteral("PRGUSL_ID"))
          ->SetValue(QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_PRGUSL_ID, 1) FROM RDB$DATABASE"), 0));
  };
  // The cached change is written first and the query reopened afterwards, so that the order by
  // code and the computed sum come fresh from the database.
  q->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("PRGUSL_ID"));
  };
  q->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1 ?").arg(ds->FieldByName(QStringLiteral("PRGUSL_CD"))->AsString())))
      throw EAbort();
  };
  q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
  q->BeforeClose = [this](TDataSet*) { IBqryProgramUslItm->Close(); };
  // The detail takes its :PRGUSL_ID from the master's current row, so it can be opened only once
  // the master is.
  q->AfterOpen = [this](TDataSet*) { IBqryProgramUslItm->Open(); };
}

void TDtMdRefProgramUsl::MakeProgramUslItm() {
  TIBQuery* q = IBqryProgramUslItm = new TIBQuery(this);
  q->SetName(QStringLiteral("IBqryProgramUslItm"));
  // I.USL_ID holds the value of USL.USL_CD, while USL_CD_JOIN is the code the user types. The
  // outer joins keep an item visible even if its service or payment type is not found.
  q->SetSQL(QStringLiteral("SELECT I.PRGUSL_ID, I.USL_ID, I.TPP_ID, I.PRGUSLITM_QTTY, I.PRGUSLITM_PRICE, U.USL_CD_JOIN, "
                           "U.USL_NAME_JOIN, U.USL_DT_END, T.TPP_NAME FROM PROGRAMUSLITM I LEFT OUTER JOIN USL U ON "
                           "(U.USL_CD = I.USL_ID) LEFT OUTER JOIN TYPEPAY T ON (T.TPP_CD = I.TPP_ID) WHERE I.PRGUSL_ID = "
                           ":PRGUSL_ID ORDER BY U.USL_CD_JOIN"));
  q->AddField(QStringLiteral("PRGUSL_ID"), ftInteger);
  q->AddField(QStringLiteral("USL_ID"), ftInteger);
  TField* tpp = q->AddField(QStringLiteral("TPP_ID"), ftSmallint);
  q->AddField(QStringLiteral("PRGUSLITM_QTTY"), ftBCD);
  q->AddField(QStringLiteral("PRGUSLITM_PRICE"), ftBCD)->SetDisplayFormat(QStringLiteral("#,###.00"));
  TField* cd = q->AddField(QStringLiteral("USL_CD_JOIN"), ftString, 32);
  q->AddField(QStringLiteral("USL_NAME_JOIN"), ftString, 320);
  q->AddField(QStringLiteral("USL_DT_END"), ftDate);
  q->AddField(QStringLiteral("TPP_NAME"), ftString, 128);
  q->AddField(QStringLiteral("C_PRGUSLITM_SM"), ftBCD, 0, fkCalculated)->SetDisplayFormat(QStringLiteral("#,###.00"));
  // The amount is quantity times price, for example 2 x 150.50 = 301.00, and stays empty while
  // either factor is missing, so that an unpriced item does not look free.
  q->OnCalcFields = [](TDataSet* ds) {
    TField* price = ds->FieldByName(QStringLiteral("PRGUSLITM_PRICE"));
    TField* qtty = ds->FieldByName(QStringLiteral("PRGUSLITM_QTTY"));
    ds->FieldByName(QStringLiteral("C_PRGUSLITM_SM"))
        ->SetValue(price->IsNull() || qtty->IsNull() ? QVariant() : QVariant(price->AsFloat() * qtty->AsFloat()));
  };
  // The service is checked for the programme's date, not today's. A successful check leaves its
  // results in FPrm, which OnChange reads next; the two handlers work as a pair.
  cd->OnValidate = [this](TField* f) {
    QString e;
    if (!gDtMdValidate->ValidateUslCd(f->Value(), true, ProgramDate(), prgUslLpuId(), VarNull(), VarNull(), VarNull(),
                                      QStringLiteral("1"), FUslTpLst, VarNull(), QString(), FPrm, e))
      throw Exception(e);
  };
  cd->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    // USL_ID is set before SetItemPrice, which reads the service from the row and not from FPrm.
    ds->FieldByName(QStringLiteral("USL_ID"))->SetValue(FPrm.UslCd);
    ds->FieldByName(QStringLiteral("USL_NAME_JOIN"))->SetValue(FPrm.UslNameJoin);
    if (!VarIsClear(FPrm.UslCd)) SetItemPrice(ds);
  };
  tpp->OnValidate = [this](TField* f) {
    QString e;
    if (!gDtMdValidate->ValidateTppCd(f->Value(), true, FPrm, e)) throw Exception(e);
  };
  tpp->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName(QStringLiteral("TPP_NAME"))->SetValue(FPrm.TppName);
    // The price depends on the payment type too, so it is looked up again. If no service has been
    // chosen yet, ItemPrice returns Null.
    SetItemPrice(f->DataSet());
  };
  IBupdProgramUslItm = new TIBUpdateSQL(this);
  IBupdProgramUslItm->setObjectName(QStringLiteral("IBupdProgramUslItm"));
  // A row is identified by programme and service together, which is why AddUslSet skips a service
  // that the programme already has.
  UpdateSqlSetStatements(IBupdProgramUslItm, QStringLiteral("PROGRAMUSLITM"),
                         {"PRGUSL_ID", "USL_ID", "TPP_ID", "PRGUSLITM_QTTY", "PRGUSLITM_PRICE"},
                         {QStringLiteral("PRGUSL_ID"), QStringLiteral("USL_ID")});
  q->SetUpdateObject(IBupdProgramUslItm);
  q->SetCachedUpdates(true);
  q->SetDataSource(dSrcProgramUsl);
  dSrcProgramUslItm = new TDataSource(q);
  q->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("PRGUSL_ID"))->SetValue(IBqryProgramUsl->FieldValue(QStringLiteral("PRGUSL_ID")));
    ds->FieldByName(QStringLiteral("PRGUSLITM_QTTY"))->SetValue(1);
    // Here -1 means that no default payment type is set; the field then stays empty and BeforePost
    // asks for one.
    if (gGlbVar && gGlbVar->TppCdPay != -1) {
      ds->FieldByName(QStringLiteral("TPP_ID"))->SetValue(gGlbVar->TppCdPay);
      QString e;
      if (gDtMdValidate->ValidateTppCd(int(gGlbVar->TppCdPay), false, FPrm, e))
        ds->FieldByName(QStringLiteral("TPP_NAME"))->SetValue(FPrm.TppName);
    }
  };
  q->BeforePost = [](TDataSet* ds) {
    // The check is on USL_ID, which the change handler of USL_CD_JOIN fills, so a code has to have
    // been resolved to a service.
    prgUslRequire(ds, "USL_ID", "Код услуги");
    prgUslRequire(ds, "TPP_ID", "Код вида оплаты");
    prgUslRequire(ds, "PRGUSLITM_QTTY", "Колич");
  };
  q->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    // The service alone finds the row again, because the detail holds the items of one programme.
    DataSetReopenLocate(ds, QStringLiteral("USL_ID"));
  };
  q->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(
            QStringLiteral("Удалить запись с Код услуги: %1 ?").arg(ds->FieldByName(QStringLiteral("USL_CD_JOIN"))->AsString().trimmed())))
      throw EAbort();
  };
  q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}

// With no current programme, today's date stands in, so validation and pricing still have a date
// to work with.
QDate TDtMdRefProgramUsl::ProgramDate() const {
  TDataSet* q = IBqryProgramUsl;
  return q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("PRGUSL_DT"))->AsDate() : QDate::currentDate();
}

int TDtMdRefProgramUsl::CurrentPrgUslId() const {
  TDataSet* q = IBqryProgramUsl;
  return q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("PRGUSL_ID"))->AsInteger() : 0;
}

QVariant TDtMdRefProgramUsl::ItemPrice(const QVariant& uslId, const QVariant& tppId, const QDate& date) {
  QVariant price;
  if (VarIsClear(uslId)) return price;
  GetUslPriceByTpp(Qry->IBqryRead1(), uslId.toInt(), tppId, price, prgUslLpuId(), VarNull(), date);
  return price;
}

void TDtMdRefProgramUsl::SetItemPrice(TDataSet* ds) {
  ds->FieldByName(QStringLiteral("PRGUSLITM_PRICE"))
      ->SetValue(ItemPrice(ds->FieldValue(QStringLiteral("USL_ID")), ds->FieldValue(QStringLiteral("TPP_ID")), ProgramDate()));
}

bool TDtMdRefProgramUsl::RecalcPrices() {
  FLastError.clear();
  struct TItem {
    int PrgUslId, UslId;
    QVariant TppId, Price;
    QDate Dt;
  };
  std::vector<TItem> items;
  // The scope is declared outside the try so that the catch block can still roll it back.
  TWriteScope scope(DtMdObj->IBTrWrite());
  try {
    TIBSQL* read = DtMdObj->RunShared(QStringLiteral("SELECT I.PRGUSL_ID, I.USL_ID, I.TPP_ID, I.PRGUSLITM_PRICE, P.PRGUSL_DT FROM "
                                                     "PROGRAMUSLITM I INNER JOIN PROGRAMUSL P ON (P.PRGUSL_ID = I.PRGUSL_ID)"),
                                      {}, true);
    // All items are copied to memory and the reading statement is closed before the first UPDATE,
    // so the loop does not walk through the table it is changing.
    for (; !read->Eof(); read->Next())
      items.push_back({read->FieldByName(QStringLiteral("PRGUSL_ID")).AsInteger(), read->FieldByName(QStringLiteral("USL_ID")).AsInteger(),
                       read->FieldByName(QStringLiteral("TPP_ID")).AsVariant(),
                       read->FieldByName(QStringLiteral("PRGUSLITM_PRICE")).AsVariant(),
                       read->FieldByName(QStringLiteral("PRGUSL_DT")).AsDate()});
    read->Close();
    const QString update = QStringLiteral("UPDATE PROGRAMUSLITM SET PRGUSLITM_PRICE = :PRICE WHERE (PRGUSL_ID = :PRGUSL_ID) AND "
                                          "(USL_ID = :USL_ID)");
    for (const TItem& it : items) {
      const QVariant price = ItemPrice(it.UslId, it.TppId, it.Dt.isValid() ? it.Dt : QDate::currentDate());
      // Prices are compared in whole hundredths, so floating-point noise causes no write: 150.004
      // and 150.00 both give 15000, while 150.01 gives 15001 and is written. Two empty prices are
      // equal; a price that no longer exists differs from a stored one and is written as NULL.
      const bool same = VarIsClear(price) ? VarIsClear(it.Price)
                                          : !VarIsClear(it.Price) && qRound64(price.toDouble() * 100) == qRound64(it.Price.toDouble() * 100);
      if (same) continue;
      DtMdObj->RunShared(update, {{QStringLiteral("PRICE"), price}, {QStringLiteral("PRGUSL_ID"), it.PrgUslId},
                                  {QStringLiteral("USL_ID"), it.UslId}},
                         true)
          ->Close();
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    // One failure undoes the whole run, so prices are not left half old and half new.
    scope.Rollback();
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdRefProgramUsl::AddUslSet(int prgUslId, int tppId, const QString& uslIds) {
  FLastError.clear();
  TWriteScope scope(DtMdObj->IBTrWrite());
  try {
    // "12, 15,,18" yields 12, 15 and 18, as empty parts are skipped and blanks trimmed. A part of
    // blanks alone is not empty, though, and fails the number check below.
    for (const QString& text : uslIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      bool isNumber = false;
      const int uslId = text.trimmed().toInt(&isNumber);
      // Throwing here rolls back the earlier inserts as well, so "12,x" adds nothing.
      if (!isNumber) throw Exception(NotIntMsg(text.trimmed()));
      // The lookup runs in the same transaction as the inserts and therefore sees them: in "12,12"
      // the second 12 is found and skipped.
      TIBSQL* find = DtMdObj->RunShared(
          QStringLiteral("SELECT USL_ID FROM PROGRAMUSLITM WHERE (PRGUSL_ID = :PRGUSL_ID) AND (USL_ID = :USL_ID)"),
          {{QStringLiteral("PRGUSL_ID"), prgUslId}, {QStringLiteral("USL_ID"), uslId}}, true);
      const bool exists = !find->Eof();
      find->Close();
      if (exists) continue;
      // The statement sets no price; RecalcPrices covers these items along with all others.
      DtMdObj->RunShared(QStringLiteral("INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, PRGUSLITM_QTTY, TPP_ID) VALUES (:PRGUSL_ID, "
                                        ":USL_ID, 1, :TPP_ID)"),
                         {{QStringLiteral("PRGUSL_ID"), prgUslId}, {QStringLiteral("USL_ID"), uslId}, {QStringLiteral("TPP_ID"), tppId}},
                         true)
          ->Close();
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    scope.Rollback();
    FLastError = ExceptionMessage(e);
    return false;
  }
}
