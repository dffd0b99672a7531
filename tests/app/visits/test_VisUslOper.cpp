// The additional operations of a stored visit service, against the
// database: the operations offered (the service's own list or the main
// specialist's specialty), adding one or several, changing with Cancel,
// deleting and moving back to the main list, and the values the edit
// dialog stores.
#include "AppDef.h"
#include "AppProcObj.h"
#include "CheckListBox.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "OperCdLst.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UnModel.h"
#include "UnOperation.h"
#include "UnVisitMed.h"
#include "UnVisitUslOper.h"
#include "VarUtils.h"
#include "VisUslOper.h"
#include "VisUslOperEdt.h"
#include "VisitsFixture.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// The dialog gets App and VisUsl as raw pointers while the fixture owns all three, so both have to
// outlive the dialog.
class VisUslOperTest : public VisitsTest {
protected:
  void SetUp() override {
    VisitsTest::SetUp();
    App = std::make_unique<TAppProcObj>(DtMdObj());
    VisUsl = std::make_unique<TVisUsl>(DtMdObj());
  }
  void TearDown() override {
    // The dialog goes before the objects it points to, and the base fixture is taken down last
    // because App and VisUsl were built on its DtMdObj().
    Dlg.reset();
    VisUsl.reset();
    App.reset();
    VisitsTest::TearDown();
  }
  // The dialog on the service row, its operations loaded, for the tariff
  // service uslId and the staff set.
  void Open(int visUslId, int uslId, const QVariant& setId, double age = 54) {
    VisUsl->SetId(visUslId);
    // The detail is added before Load so that the service's operations are loaded together with
    // the row.
    VisUsl->AddDetail(odVisitUslOperAdd);
    // ASSERT_TRUE returns from the enclosing function, so Open has to stay void; a failure here
    // leaves Open, not the test that called it.
    ASSERT_TRUE(VisUsl->Load()) << VisUsl->LastError().toStdString();
    // Set after Load, so the service the test asks for is in force whatever the stored row names.
    VisUsl->SetUslId(uslId);
    Dlg.reset(TFormBase::CreateObj<TfrmVisUslOper>(nullptr, DtMdObj()));
    Dlg->SetVisUsl(VisUsl.get());
    Dlg->SetOnDate(cVisitDate);
    Dlg->SetMdPrsSetId(setId);
    Dlg->SetPrsAge(age);
    Dlg->SetAppProcObj(App.get());
    // Messages raised while the dialog opens are collected here, and one is enough to fail the
    // test with its text.
    MsgRecorder shown;
    Dlg->show();
    ASSERT_TRUE(shown.Texts().isEmpty()) << shown.Texts().join(" | ").toStdString();
  }
  // "code:parent:uet count:uet amount:tooth" of the rows under the service.
  QStringList Stored(int parent) {
    // In SQL a null operand makes a whole || chain null and LIST leaves nulls out, so without
    // COALESCE a row with no tooth number would vanish from the result instead of showing -1.
    const QString sql = QStringLiteral(
        "SELECT LIST(R, '|') FROM (SELECT Op.OPER_CD || ':' || COALESCE(V.VISUSL_ID_PAR, 0) || ':' || "
        "V.VISUSL_UET_CNT || ':' || V.VISUSL_UET_QTTY || ':' || COALESCE(V.VISUSL_TOOTH_NMB, -1) AS R FROM VISITUSL V "
        "JOIN OPERATION Op ON Op.OPER_ID = V.OPER_ID WHERE V.VISUSL_ID_PAR = %1 ORDER BY Op.OPER_CD)").arg(parent);
    // With no rows LIST gives null, which reads as an empty string; skipping empty parts turns
    // that into an empty list rather than a list of one empty string.
    return Value(sql).toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
  }
  // The row always hangs under service 600 with the amount 0.5 and no tooth number, so Stored
  // shows it ending in ":0.50:-1".
  void StoreOper(int id, int operId, int uetCnt) {
    ExecCommitted({QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISUSL_ID_PAR, OPER_ID, VISUSL_CNT, VISUSL_QTY, "
                                  "VISUSL_UET_CNT, VISUSL_UET_QTTY) VALUES (%1, 600, %2, 1, 1, %3, 0.5)")
                       .arg(id).arg(operId).arg(uetCnt)});
  }
  QStringList Offered() {
    QStringList codes;
    TIBQuery* q = Dlg->GetOperLookupQry();
    // No query means the lookup couldn't be opened, which counts as nothing offered; the reason is
    // in the message the caller records.
    if (!q) return codes;
    for (q->First(); !q->Eof(); q->Next()) codes << q->Field(0)->AsString();
    q->Close();
    return codes;
  }

  // Members are destroyed in reverse order of declaration, so Dlg stays last here to go before the
  // objects it points to.
  std::unique_ptr<TAppProcObj> App;
  std::unique_ptr<TVisUsl> VisUsl;
  std::unique_ptr<TfrmVisUslOper> Dlg;
};

// The service's own list comes first: 102 offers its two codes even with no staff set. Service 101
// and the absent service -1 fall back to the specialty of the set's main specialist, and there a
// missing set or a set without such a specialist gives a message and no codes.
TEST_F(VisUslOperTest, OfferedOperationsComeFromTheServiceOrTheMainSpecialty) {
  struct {
    const char* Name;
    int UslId;
    QVariant SetId;
    QStringList Codes;
    QString Info;
  } cases[] = {
      {"own list", 102, VarNull(), {"A06.09.007.001", "A06.09.007.002"}, {}},
      {"specialty of the main doctor", 101, cSetAkulova, {"B01.047.001"}, {}},
      {"no service", -1, cSetAkulova, {"B01.047.001"}, {}},
      {"no staff set", 101, VarNull(), {}, "Не указан мед персонал выполнения!"},
      {"set without a main specialist", 101, 99, {}, "Не удалось определить специальность ведущего специалиста!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Open(cVisUslFirst, c.UslId, c.SetId);
    MsgRecorder shown;
    EXPECT_EQ(Offered(), c.Codes);
    // A refusal shows one message made of a fixed first line and the reason on the second; an
    // empty Info means that no message may appear.
    EXPECT_EQ(shown.Texts(), c.Info.isEmpty() ? QStringList()
                                              : QStringList{QStringLiteral("Не удалось открыть справочник операций\n") + c.Info});
  }
}

TEST_F(VisUslOperTest, AddOneStoresTheTypedValuesAndDefaults) {
  // The two age bands of operation 33 give different amounts, 1.5 up to 17 and 2.25 from 18, so
  // the amount shown tells which band was used for the default age of 54.
  ExecCommitted({"INSERT INTO OPERATIONUET (OPERUT_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY, OPER_ID) VALUES (1, 0, 17, 1.5, 33)",
                 "INSERT INTO OPERATIONUET (OPERUT_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY, OPER_ID) VALUES (2, 18, 120, 2.25, 33)"});
  Open(cVisUslFirst, 102, cSetAkulova);
  SaveScreenshot(*Dlg, QStringLiteral("frmVisUslOper"));
  QString shownQtty;
  // The handler has to be set before the action is triggered, because the trigger opens the modal
  // dialog and comes back only once the handler has closed it.
  OnModal<TfrmVisUslOperEdt>([&](TfrmVisUslOperEdt* d) {
    SaveScreenshot(*d, QStringLiteral("frmVisUslOperEdt"));
    d->dbEdEhOperCd->setText("A06.09.007.002");
    // Setting the text from code doesn't move the focus, so the exit handler is called by hand;
    // the amount is read right after it, as the code just entered decides it.
    d->dbEdEhOperCdExit();
    shownQtty = d->edUETQtty->text();
    // Both boxes are left empty with no call of their exit handlers, so the count 1 and the tooth
    // -1 expected below show that OK applies the defaults too.
    d->edUETCnt->clear();
    d->edToothNmb->clear();
    d->btnOk->click();
  });
  MsgRecorder shown;
  Dlg->actInsVisUslOper->trigger();
  EXPECT_TRUE(shown.Texts().isEmpty()) << shown.Texts().join(" | ").toStdString();
  EXPECT_EQ(shownQtty, QStringLiteral("2.25"));  // the adult band
  EXPECT_EQ(Stored(600), QStringList{"A06.09.007.002:600:1:2.25:-1"});
  EXPECT_EQ(VisUsl->VisUslOperAddLst()->Count(), 1);
  // After adding, the dataset stands on the new row.
  EXPECT_EQ(Dlg->OperDS()->FieldByName("OPER_CD")->AsString(), QStringLiteral("A06.09.007.002"));
}

TEST_F(VisUslOperTest, EditDialogEmptyBoxesTakeTheirDefaults) {
  TVisUslOperAdd oper(DtMdObj());
  // The starting values 4, 3 and 12 all differ from the defaults, so a box whose exit did nothing
  // would show up below.
  oper.SetUetCnt(4);
  oper.SetUetQtty(3);
  oper.SetToothNmb(12);
  TfrmVisUslOperEdt d(nullptr);
  d.SetVisUslOperAdd(&oper);
  d.show();
  EXPECT_EQ(d.edToothNmb->text(), QStringLiteral("12"));
  EXPECT_EQ(d.edUETQtty->text(), QStringLiteral("3.00"));
  for (QLineEdit* e : {d.edUETCnt, d.edUETQtty, d.edToothNmb}) e->clear();
  d.edUETCntExit();
  d.edUETQttyExit();
  d.edToothNmbExit();
  EXPECT_EQ(oper.UetCnt(), 1);
  EXPECT_EQ(oper.UetQtty(), 0.0);
  EXPECT_EQ(oper.ToothNmb(), -1);
}

// The UET count and the tooth number are 16-bit columns: a value beyond
// them is refused with its message and the operation keeps its value.
TEST_F(VisUslOperTest, EditDialogRefusesNumbersBeyondTheirColumns) {
  TVisUslOperAdd oper(DtMdObj());
  oper.SetUetCnt(4);
  oper.SetToothNmb(12);
  TfrmVisUslOperEdt d(nullptr);
  d.SetVisUslOperAdd(&oper);
  d.show();
  // Each case pairs a box with its own exit handler as a member pointer; 40000 lies above the
  // upper limit 32767 and -70000 below the lower limit -32768.
  const struct {
    QLineEdit* Box;
    void (TfrmVisUslOperEdt::*Exit)();
    const char* Text;
    QString Error;
  } cases[] = {
      {d.edUETCnt, &TfrmVisUslOperEdt::edUETCntExit, "40000",
       "Значение 40000 поля 'Кратн УЕТ' вне допустимого диапазона от -32768 до 32767"},
      {d.edToothNmb, &TfrmVisUslOperEdt::edToothNmbExit, "-70000",
       "Значение -70000 поля '№ зуба' вне допустимого диапазона от -32768 до 32767"},
  };
  for (const auto& c : cases) {
    c.Box->setText(QString::fromLatin1(c.Text));
    try {
      (d.*c.Exit)();
      // Reached only when the exit handler didn't throw, that is, when it accepted the number.
      ADD_FAILURE() << c.Text << " was taken";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Error);
    }
  }
  EXPECT_EQ(oper.UetCnt(), 4);
  EXPECT_EQ(oper.ToothNmb(), 12);
  // The limit itself still fits, so the range check has to include 32767.
  d.edUETCnt->setText("32767");
  d.edUETCntExit();
  EXPECT_EQ(oper.UetCnt(), 32767);
}

// Both codes are ticked though operation 32 is already stored. Its row keeps the count 2 and the
// amount 0.50, and just operation 33 is added, with the count 1 and the amount 0.00.
TEST_F(VisUslOperTest, AddSeveralSkipsCodesAlreadyListed) {
  StoreOper(610, 32, 2);
  Open(cVisUslFirst, 102, cSetAkulova);
  QStringList items;
  OnModal<TfrmOperCdLst>([&](TfrmOperCdLst* d) {
    SaveScreenshot(*d, QStringLiteral("frmOperCdLst"));
    TCheckListBox* lst = d->frameChLstBoxOper->chLstBox;
    // The list still shows the code that is already stored, so skipping it is the work of the
    // adding step and not of the list.
    for (int i = 0; i < lst->Count(); ++i) {
      items << lst->ItemText(i);
      lst->SetChecked(i, true);
    }
    d->btnOk->click();
  });
  MsgRecorder shown;
  Dlg->actAddVisUslOperLst->trigger();
  EXPECT_TRUE(shown.Texts().isEmpty()) << shown.Texts().join(" | ").toStdString();
  EXPECT_EQ(items, (QStringList{"A06.09.007.001, Рентген легких", "A06.09.007.002, Рентген ребер"}));
  EXPECT_EQ(Stored(600), (QStringList{"A06.09.007.001:600:2:0.50:-1", "A06.09.007.002:600:1:0.00:-1"}));
  EXPECT_EQ(Dlg->OperDS()->RecordCount(), 2);
}

TEST_F(VisUslOperTest, CancelledChangeRestoresTheStoredValues) {
  StoreOper(610, 32, 2);
  Open(cVisUslFirst, 102, cSetAkulova);
  OnModal<TfrmVisUslOperEdt>([&](TfrmVisUslOperEdt* d) {
    d->edUETCnt->setText("5");
    // The exit handler has already put 5 into the operation when Cancel is clicked, so Cancel has
    // to bring the old 2 back and not merely skip the save.
    d->edUETCntExit();
    d->btnCancel->click();
  });
  Dlg->actEdtVisUslOper->trigger();
  EXPECT_EQ(Dlg->OperDS()->FieldByName("UET_CNT")->AsInteger(), 2);
  EXPECT_EQ(Stored(600), QStringList{"A06.09.007.001:600:2:0.50:-1"});

  // The second round calls no exit handlers: OK itself takes over the texts 3 and 21, and the
  // amount 0.50 that wasn't touched stays.
  OnModal<TfrmVisUslOperEdt>([&](TfrmVisUslOperEdt* d) {
    d->edUETCnt->setText("3");
    d->edToothNmb->setText("21");
    d->btnOk->click();
  });
  Dlg->actEdtVisUslOper->trigger();
  EXPECT_EQ(Stored(600), QStringList{"A06.09.007.001:600:3:0.50:21"});
}

TEST_F(VisUslOperTest, DeleteAsksThenRemovesTheRow) {
  StoreOper(610, 32, 2);
  StoreOper(611, 33, 1);
  Open(cVisUslFirst, 102, cSetAkulova);
  // Deleting works on the dataset's current row, so the cursor has to stand on operation 32 first.
  ASSERT_TRUE(Dlg->OperDS()->Locate("OPER_ID", 32));
  {
    // This recorder answers no, and its block ends before the one that answers yes is created.
    MsgRecorder no(false);
    Dlg->actDelVisUslOper->trigger();
    EXPECT_EQ(no.Texts(), QStringList{"Удалить запись с Код: A06.09.007.001 ?"});
  }
  EXPECT_EQ(Stored(600).size(), 2);
  MsgRecorder yes(true);
  Dlg->actDelVisUslOper->trigger();
  EXPECT_EQ(Stored(600), QStringList{"A06.09.007.002:600:1:0.50:-1"});
  EXPECT_EQ(Dlg->OperDS()->RecordCount(), 1);
  // The row has to leave the service's list in memory as well as the table and the grid's dataset.
  EXPECT_EQ(VisUsl->VisUslOperAddLst()->Count(), 1);
}

TEST_F(VisUslOperTest, MoveToTheMainListMakesTheRowAServiceOfTheVisit) {
  StoreOper(610, 32, 2);
  StoreOper(611, 33, 1);
  Open(cVisUslFirst, 102, cSetAkulova);
  ASSERT_TRUE(Dlg->OperDS()->Locate("OPER_ID", 33));
  // RecNo counts from 1 and the rows of the grid's model from 0.
  const int row = Dlg->OperDS()->RecNo() - 1;
  // The move takes the rows selected in the grid, so the row is selected here besides being the
  // current one.
  Dlg->dbgEhVisUslOper->selectionModel()->select(Dlg->dbgEhVisUslOper->model()->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  MsgRecorder yes(true);
  Dlg->actVisUslMoveMain->trigger();
  EXPECT_EQ(yes.Texts(), QStringList{"Переместить выделенные элементы в основной список услуг?"});
  EXPECT_EQ(Stored(600), QStringList{"A06.09.007.001:600:2:0.50:-1"});
  // The row keeps its id 611: it loses its parent service and is tied to the visit through
  // VISMD_CD instead.
  EXPECT_TRUE(Value("SELECT VISUSL_ID_PAR FROM VISITUSL WHERE VISUSL_ID = 611").isNull());
  EXPECT_EQ(Value("SELECT VISMD_CD FROM VISITUSL WHERE VISUSL_ID = 611").toInt(), cVisMdId);
  EXPECT_EQ(Dlg->OperDS()->RecordCount(), 1);
}

}  // namespace
