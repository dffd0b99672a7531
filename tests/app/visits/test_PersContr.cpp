// Contraception records: the checks (open record, end before begin, every
// overlap by the visits' dates and times), the save, end and delete of the
// module, the list window from a visit and from the register, and the editor.
#include "VisitRecordsFixture.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMPersContr.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PersContr.h"
#include "PersContrEdt.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "Screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

class PersContrTest : public VisitRecordsTest {
protected:
  void SetUp() override {
    VisitRecordsTest::SetUp();
    Dm = std::make_unique<TDtMdPersContr>(nullptr, DtMdObj());
    Row.FieldDefs.Add("PRS_CD", ftInteger);
    Row.FieldDefs.Add("PRSCNTR_ID", ftInteger);
    Row.FieldDefs.Add("VISMD_CD_BEG", ftInteger);
    Row.FieldDefs.Add("VISMD_CD_END", ftInteger);
    Row.CreateDataSet();
  }
  void TearDown() override {
    Dm.reset();
    VisitRecordsTest::TearDown();
  }
  // The records of the patient: (id, begin visit, end visit or 0).
  void Store(std::initializer_list<std::tuple<int, int, int>> rows) {
    QStringList sql{"DELETE FROM PERSCONTR"};
    for (const auto& [id, beg, end] : rows)
      sql << QStringLiteral("INSERT INTO PERSCONTR (PRSCNTR_ID, PRS_CD, CNTR_ID, VISMD_CD_BEG, VISMD_CD_END) VALUES "
                            "(%1, 200, 1, %2, %3)")
                 .arg(id)
                 .arg(beg)
                 .arg(end ? QString::number(end) : QStringLiteral("NULL"));
    ExecCommitted(sql);
  }
  // The check of a record (id -1 new) from begin to end (0 none); its message, empty when it passes.
  QString Check(int id, int beg, int end) {
    Row.EmptyDataSet();
    Row.Append();
    Row.FieldByName("PRS_CD")->SetAsInteger(cPrsId);
    Row.FieldByName("PRSCNTR_ID")->SetAsInteger(id);
    Row.FieldByName("VISMD_CD_BEG")->SetAsInteger(beg);
    if (end) Row.FieldByName("VISMD_CD_END")->SetAsInteger(end);
    Row.Post();
    QString err;
    const bool ok = Dm->CheckPrsCntr(&Row, id == -1 ? 0 : 1, err);
    EXPECT_EQ(ok, err.isEmpty());
    return err;
  }
  std::unique_ptr<TfrmPersContr> ListWindow(int visMdCd, bool edit) {
    std::unique_ptr<TfrmPersContr> f(TFormBase::CreateObj<TfrmPersContr>(nullptr, DtMdObj()));
    f->SetPrsCd(cPrsId);
    f->SetVisMdCd(visMdCd);
    f->SetEdtEnabled(edit);
    f->show();
    return f;
  }

  std::unique_ptr<TDtMdPersContr> Dm;
  TClientDataSet Row;
};

// Visits: 504 01.02 09:00, 500 10.03 09:30, 502 10.03 15:00, 506 15.03, 501 20.03, 503 25.03, 505 01.05.
TEST_F(PersContrTest, EndMustFollowTheBeginVisit) {
  EXPECT_EQ(Check(-1, 502, 500), "Дата нач должна быть меньше Дата кон!");
  EXPECT_EQ(Check(-1, 500, 500), "Дата нач должна быть меньше Дата кон!");
  EXPECT_EQ(Check(-1, 500, 502), "");  // a later visit of the same day
}

TEST_F(PersContrTest, AnOpenRecordStopsANewOne) {
  Store({{1, 504, 0}});
  EXPECT_EQ(Check(-1, 501, 0), "Не закрыто состояние с Дата нач: 01.02.2024");
}

TEST_F(PersContrTest, EveryOverlapIsRefused) {
  const char* cross = "Значения дат текущей записи пересекаются с существующими записями Дата нач: ";
  const struct {
    std::tuple<int, int, int> stored;
    int id, beg, end;
    QString text;
  } cases[] = {
      // A new record inside a closed one (01.02 - 01.05).
      {{1, 504, 505}, -1, 506, 0, QString(cross) + "01.02.2024, Дата кон: 01.05.2024"},
      // A closed record inside this one.
      {{1, 506, 501}, -1, 504, 505, QString(cross) + "15.03.2024, Дата кон: 20.03.2024"},
      // Crossing at the begin and at the end of this one.
      {{1, 504, 506}, -1, 500, 501, QString(cross) + "01.02.2024, Дата кон: 15.03.2024"},
      {{1, 506, 505}, -1, 500, 501, QString(cross) + "15.03.2024, Дата кон: 01.05.2024"},
      // This record open, another beginning later (edited: no open-record check for itself).
      {{1, 501, 503}, 2, 500, 0, QString(cross) + "20.03.2024, Дата кон: 25.03.2024"},
      // Another open record begun before this one (edited).
      {{1, 504, 0}, 2, 500, 501, QString(cross) + "01.02.2024"},
      // A method replaced at one visit, also at a visit later on the same day.
      {{1, 504, 500}, -1, 500, 0, QString()},
      {{1, 504, 500}, -1, 502, 0, QString()},
  };
  for (const auto& c : cases) {
    const auto& [id, beg, end] = c.stored;
    Store({{id, beg, end}});
    EXPECT_EQ(Check(c.id, c.beg, c.end), c.text) << beg << "-" << end << " / " << c.beg << "-" << c.end;
  }
  // The record itself does not overlap itself.
  Store({{1, 504, 505}});
  EXPECT_EQ(Check(1, 504, 505), "");
}

TEST_F(PersContrTest, ModuleSavesEndsAndDeletes) {
  Dm->Person()->SetId(cPrsId);
  Dm->SetPrsCntrId(-1);
  Dm->SetVisMdCdBeg(cVisMdId);
  Dm->SetEdtMode(0);
  Dm->OpenPrsCntrEdt();
  TIBQuery* e = Dm->IBqryPersContrEdt();
  EXPECT_EQ(e->FieldByName("PRSCNTR_DT_BEG")->AsDateTime(), QDateTime(cVisitDate, QTime(9, 30)));
  EXPECT_EQ(e->FieldByName("C_DOCT_DESCR_BEG")->AsString(), "101, Акулова Анна Борисовна");
  try {
    Dm->SavePrsCntr();
    ADD_FAILURE() << "saved";
  } catch (const std::exception& ex) {
    EXPECT_EQ(ExceptionMessage(ex), "Не указано значение поля Код!");
  }
  e->FieldByName("CNTR_ID")->SetAsInteger(2);
  ASSERT_TRUE(Dm->SavePrsCntr());
  const int id = Dm->PrsCntrId();
  EXPECT_GT(id, 0);
  EXPECT_EQ(Value(QStringLiteral("SELECT PRS_CD || '/' || CNTR_ID || '/' || VISMD_CD_BEG || '/' || "
                                 "COALESCE(VISMD_CD_END, 0) FROM PERSCONTR WHERE PRSCNTR_ID = %1")
                      .arg(id))
                .toString(),
            "200/2/500/0");
  QString err;
  ASSERT_TRUE(Dm->SetPrsCntrEnd(id, 501, err));
  EXPECT_EQ(Value("SELECT VISMD_CD_END FROM PERSCONTR").toInt(), 501);
  Dm->OpenPrsCntrLst(cPrsId, id);
  EXPECT_EQ(Dm->IBqryPersContr()->FieldByName("CONTR_NAME")->AsString(), "Оральные контрацептивы");
  EXPECT_EQ(Dm->IBqryPersContr()->FieldByName("PRSCNTR_DT_END")->DisplayText(), "20.03.2024");
  ASSERT_TRUE(Dm->DelPrsCntr(id, err));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCONTR"), 0);
}

TEST_F(PersContrTest, FromTheRegisterEveryChangeIsOff) {
  Store({{1, 504, 0}});
  auto f = ListWindow(-1, false);
  EXPECT_EQ(f->dbgEhPersContr->model()->rowCount(), 1);
  for (QAction* a : {f->actDataSetInsert, f->actDataSetEdit, f->actDataSetDelete, f->actDataSetDtEnd})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_TRUE(f->actDataSetRefresh->isEnabled());
  bool opened = false;
  // One look, no polling left behind: an editor opened by the click would be modal by then.
  QTimer::singleShot(50, [&opened] {
    if (auto* d = qobject_cast<TfrmPersContrEdt*>(QApplication::activeModalWidget())) {
      opened = true;
      d->btnCancel->click();
    }
  });
  emit f->dbgEhPersContr->doubleClicked(f->dbgEhPersContr->model()->index(0, 0));
  QTest::qWait(100);
  EXPECT_FALSE(opened);

  // Cancelled at a visit before its begin: refused, nothing written.
  Store({{1, 506, 0}});
  auto early = ListWindow(500, true);
  early->actDataSetDtEnd->trigger();
  EXPECT_EQ(Errors->Messages, QStringList{"Дата нач должна быть меньше Дата кон!"});
  EXPECT_TRUE(Value("SELECT VISMD_CD_END FROM PERSCONTR").isNull());
  early.reset();
  Store({{1, 504, 0}});
  Boxes->Clear();

  auto v = ListWindow(501, true);
  EXPECT_TRUE(v->actDataSetEdit->isEnabled());
  EXPECT_TRUE(v->actDataSetDtEnd->isEnabled());
  v->actDataSetDtEnd->trigger();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Отменить назначение с Дата нач: 01.02.2024?"});
  EXPECT_EQ(Value("SELECT VISMD_CD_END FROM PERSCONTR").toInt(), 501);
  EXPECT_FALSE(v->actDataSetDtEnd->isEnabled());
}

TEST_F(PersContrTest, EditorRefusesTheEmptyMethodThenSaves) {
  auto f = ListWindow(cVisMdId, true);
  QStringList seen;
  OnModal<TfrmPersContrEdt>([&seen, this](TfrmPersContrEdt* d) {
    seen << d->windowTitle() << d->lblStatus->text() << QString::number(d->cmbBxCntr->count());
    SaveScreenshot(*d, "frmPersContrEdt");
    d->btnOk->click();
    seen << Errors->Messages.value(0);
    d->cmbBxCntr->setCurrentIndex(1);
    d->btnOk->click();
  });
  f->actDataSetInsert->trigger();
  EXPECT_EQ(seen, (QStringList{"Контрацепция пациента", "Новая запись", "3", "Не указано значение поля Код!"}));
  EXPECT_EQ(Value("SELECT CNTR_ID || '/' || VISMD_CD_BEG FROM PERSCONTR").toString(), "1/500");
  EXPECT_EQ(f->dbgEhPersContr->model()->rowCount(), 1);
  SaveScreenshot(*f, "frmPersContr");

  // Another while it is in force.
  Errors->Messages.clear();
  OnModal<TfrmPersContrEdt>([](TfrmPersContrEdt* d) {
    d->cmbBxCntr->setCurrentIndex(2);
    d->btnOk->click();
    if (d->isVisible()) d->btnCancel->click();
  });
  f->actDataSetInsert->trigger();
  EXPECT_EQ(Errors->Messages, QStringList{"Не закрыто состояние с Дата нач: 10.03.2024"});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCONTR"), 1);
}

}  // namespace
