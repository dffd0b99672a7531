// The staff-set picker offscreen on the embedded database: the main
// specialist chosen by education kind as specialists are ticked, the list
// filters, the department filter, and the opener's results (a double click,
// OK without a selection, an existing set, Cancel).
#include "AppDef.h"
#include "AppProcList.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "DbFixture.h"
#include "MedPersSetExt.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "Screenshot.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {
// A double click as the mouse gives it: press, release, then the double click.
void DoubleClick(QWidget* w, const QPoint& at) {
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &dbl);
}

class MedPersSetExtTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (1, '720001', 'Поликлиника')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (3, 1, '01.03', 'Терапия')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (4, 1, '01.04', 'Хирургия')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Акулова', 'Анна', 'Борисовна')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (2, '102', 'Быков', 'Олег', 'Ильич')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (3, '103', 'Веткина', 'Ольга', 'Петровна')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (4, '104', 'Гусев', 'Иван', 'Иванович')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 76, 'Терапия', 1)",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (2, 206, 'Лечебное дело', 2)",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (3, 301, 'Биология', 3)",
        // Set order (surname): 11 Акулова (1), 12 Быков (1), 13 Веткина (2), 14 Гусев (3), 15 no doctor (1).
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (13, 3, 2)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (14, 4, 3)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (15, NULL, 1)",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 3, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (12, 4, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (13, 3, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (14, 3, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (15, 3, '01.01.2020')"});
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    FPrevPrivVar = gPrivVar;
    gPrivVar = new TPrivVar();
    Qry = std::make_unique<TDtMdQry>(nullptr, DtMdObj());
  }
  void TearDown() override {
    W.reset();
    Set.reset();
    Qry.reset();
    delete gPrivVar;
    gPrivVar = FPrevPrivVar;
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    DbTest::TearDown();
  }
  std::unique_ptr<TMedPersSet> NewSet(const QVariant& setId = VarNull(), const QString& podr = QStringLiteral("-1")) {
    return std::make_unique<TMedPersSet>(Qry.get(), DtMdObj(), 1, setId, podr, QDate::currentDate(), VarNull());
  }
  // The picker shown without its own event loop.
  void Open(const QVariant& setId = VarNull(), const QString& podr = QStringLiteral("-1")) {
    Set = NewSet(setId, podr);
    W.reset(TFormBase::CreateObj<TfrmMedPersSetExt>(nullptr, DtMdObj()));
    W->SetMedPersSet(Set.get());
    W->show();
  }
  // Space on the candidate row of that specialist.
  void Tick(int doctSpcId) {
    const int row = ShownRow(doctSpcId);
    ASSERT_GE(row, 0) << doctSpcId;
    W->lstVwMdPrsSet->setCurrentIndex(W->lstVwMdPrsSet->model()->index(row, 0));
    TypeKey(W->lstVwMdPrsSet, Qt::Key_Space, QStringLiteral(" "));
  }
  int ShownRow(int doctSpcId) const {
    for (int i = 0; i < int(W->Shown().size()); ++i)
      if (VarToIntDef(W->Shown()[i]->DoctSpcId, -1) == doctSpcId) return i;
    return -1;
  }
  // The education item of that value (-1: the empty one).
  void SelectEdctn(int kind) {
    for (int i = 0; i < W->cmbBxMdEdctnTp->count(); ++i)
      if (VarToIntDef(ObjectValue(CmbBxItemObject(W->cmbBxMdEdctnTp, i)), -2) == kind) W->cmbBxMdEdctnTp->setCurrentIndex(i);
  }
  QList<int> ShownIds() const {
    QList<int> ids;
    for (const TDoctSpec* s : W->Shown()) ids << VarToIntDef(s->DoctSpcId, -1);
    return ids;
  }
  // The selected specialists, the main one marked with "*".
  QStringList Selection() const {
    QStringList ids;
    for (const TDoctSpec* s : W->Selected())
      ids << QString::number(VarToIntDef(s->DoctSpcId, -1)) + (s->DoctSpcMain ? QStringLiteral("*") : QString());
    return ids;
  }
  QStringList Items(int setId) const {
    QStringList items;
    for (int spc = 11; spc <= 15; ++spc) {
      const QVariant main = ValueCommitted(QStringLiteral("SELECT DOCTSPC_MAIN FROM MEDPERSSETITM WHERE MDPRSSET_ID = %1 AND DOCTSPC_ID = %2")
                                               .arg(setId).arg(spc));
      if (main.isValid() && !main.isNull()) items << QString::number(spc) + (main.toInt() == 1 ? QStringLiteral("*") : QString());
    }
    return items;
  }

  TPrivVar* FPrevPrivVar = nullptr;
  std::unique_ptr<TDtMdQry> Qry;
  std::unique_ptr<TMedPersSet> Set;
  std::unique_ptr<TfrmMedPersSetExt> W;
};
}  // namespace

TEST_F(MedPersSetExtTest, MainSpecialistFollowsEducationKind) {
  MsgRecorder shown(true);
  Open();
  EXPECT_EQ(W->windowTitle(), QStringLiteral("Набор медицинского персонала (рабочая дата: %1)")
                                  .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
  Tick(13);  // kind 2 alone becomes main
  EXPECT_EQ(Selection(), QStringList({"13*"}));
  Tick(12);  // kind 1 takes it from kind 2
  EXPECT_EQ(Selection(), QStringList({"12*", "13"}));
  Tick(11);  // a second kind 1 leaves the earlier kind 1 main
  EXPECT_EQ(Selection(), QStringList({"11", "12*", "13"}));
  Tick(12);  // unticking the main one passes the flag by the rule
  EXPECT_EQ(Selection(), QStringList({"11*", "13"}));

  // "Выбрать ведущего" on the selection row of 13.
  W->lstVwMdPrsSetSelected->setCurrentIndex(W->lstVwMdPrsSetSelected->model()->index(1, 0));
  EXPECT_EQ(W->lstVwMdPrsSet->currentIndex().row(), ShownRow(12));
  QTest::mouseClick(W->lstVwMdPrsSetSelected->viewport(), Qt::LeftButton, {},
                    W->lstVwMdPrsSetSelected->visualRect(W->lstVwMdPrsSetSelected->model()->index(1, 0)).center());
  EXPECT_EQ(W->lstVwMdPrsSet->currentIndex().row(), ShownRow(13));  // the same specialist among the candidates
  ASSERT_TRUE(W->btnSetDoctSpcMain->isEnabled());
  W->btnSetDoctSpcMain->click();
  EXPECT_EQ(Selection(), QStringList({"11", "13*"}));

  // Kind 3 alone: no main specialist, and OK refuses with the dialog open.
  W->spBtnExtUnCheckAll->click();
  EXPECT_TRUE(Selection().isEmpty());
  Tick(14);
  EXPECT_EQ(Selection(), QStringList({"14"}));
  W->btnOk->click();
  EXPECT_TRUE(W->isVisible());
  EXPECT_EQ(shown.Last(), QStringLiteral("Не указан ведущий специалист!"));
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM MEDPERSSET").toInt(), 0);
}

TEST_F(MedPersSetExtTest, FiltersByWordsEducationAndNamedDoctor) {
  MsgRecorder shown(true);
  gPrivVar->MdEdctnTpId = -1;
  Open();
  EXPECT_TRUE(W->chBxDoctReq->isChecked());
  EXPECT_EQ(ShownIds(), QList<int>({11, 12, 13, 14}));  // 15 has no named doctor
  EXPECT_EQ(W->lblRecCnt->text(), QStringLiteral("Зап: 4"));
  W->chBxDoctReq->click();
  EXPECT_EQ(ShownIds(), QList<int>({15, 11, 12, 13, 14}));  // no surname sorts first
  W->chBxDoctReq->click();

  struct Case {
    const char* Filter;
    int Edctn;  // the education item's value, -1 all
    QList<int> Ids;
  };
  const Case cases[] = {
      {"терап", -1, {11, 12}},        // the specialty name, any case
      {"  76  ", -1, {11, 12}},       // the specialty code; blanks only separate words
      {"ольга 206", -1, {13}},        // both words match her: she stands once
      {"ольга терап", -1, {11, 12, 13}},  // any word matching lists, in the set's order
      {"", 2, {13}},                  // education kind
      {"ив", 1, {}},                  // Гусев Иван is of kind 3
      {"ив", 3, {14}},
      {"104", -1, {14}},              // the doctor's code
  };
  for (const Case& c : cases) {
    W->edFilter->setText(QString::fromUtf8(c.Filter));
    SelectEdctn(c.Edctn);
    EXPECT_EQ(ShownIds(), c.Ids) << c.Filter << " " << c.Edctn;
    EXPECT_EQ(W->lblRecCnt->text(), QStringLiteral("Зап: %1").arg(c.Ids.size())) << c.Filter;
    EXPECT_EQ(gPrivVar->MdEdctnTpId, c.Edctn) << c.Filter;  // kept for the next opening
  }
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();

  // The next opening starts on the kept education kind.
  W->edFilter->clear();
  SelectEdctn(3);
  W.reset();
  Open();
  EXPECT_EQ(W->cmbBxMdEdctnTp->currentText(), QStringLiteral("Естественные науки"));
  EXPECT_EQ(ShownIds(), QList<int>({14}));
}

TEST_F(MedPersSetExtTest, DepartmentFilterOfTheSet) {
  MsgRecorder shown(true);
  Open(VarNull(), QStringLiteral("3"));
  EXPECT_TRUE(W->chBxPrmName->isChecked());
  EXPECT_TRUE(W->spBtnPodrSel->isEnabled());
  EXPECT_TRUE(W->edPodrDescr->text().contains(QStringLiteral("01.03"))) << W->edPodrDescr->text().toStdString();
  EXPECT_EQ(ShownIds(), QList<int>({11, 13, 14}));
  W->chBxPrmName->click();
  EXPECT_EQ(Set->PodrFilter(), QStringLiteral("-1"));
  EXPECT_TRUE(W->edPodrDescr->text().isEmpty());
  EXPECT_FALSE(W->spBtnPodrSel->isEnabled());
  EXPECT_EQ(ShownIds(), QList<int>({11, 12, 13, 14}));
  W->chBxPrmName->click();  // the remembered filter comes back
  EXPECT_EQ(Set->PodrFilter(), QStringLiteral("3"));
  EXPECT_EQ(ShownIds(), QList<int>({11, 13, 14}));
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();
}

TEST_F(MedPersSetExtTest, OpenerResults) {
  MsgRecorder shown(true);
  // A double click on a candidate closes with a set of exactly that specialist.
  auto set = NewSet();
  OnModal<TfrmMedPersSetExt>([](TfrmMedPersSetExt* f) {
    f->lstVwMdPrsSet->setCurrentIndex(f->lstVwMdPrsSet->model()->index(1, 1));
    const QPoint at = f->lstVwMdPrsSet->visualRect(f->lstVwMdPrsSet->model()->index(1, 1)).center();
    DoubleClick(f->lstVwMdPrsSet->viewport(), at);
    if (f->isVisible()) f->reject();  // so a failure cannot hang the test
  });
  ASSERT_TRUE(SelectMedPersSet(DtMdObj(), *set));
  ASSERT_FALSE(VarIsClear(set->SetId()));
  const int id = set->SetId().toInt();
  EXPECT_EQ(Items(id), QStringList({"12*"}));
  EXPECT_EQ(set->SinglePodrCd().toString(), QStringLiteral("01.04"));  // the single department of the set
  EXPECT_EQ(frmMedPersSetExt, nullptr);

  // Opened on that set: its specialist ticked and main; one more ticked, OK makes a new set.
  auto again = NewSet(id);
  OnModal<TfrmMedPersSetExt>([](TfrmMedPersSetExt* f) {
    QStringList sel;
    for (const TDoctSpec* s : f->Selected()) sel << QString::number(VarToIntDef(s->DoctSpcId, -1)) + (s->DoctSpcMain ? "*" : "");
    if (sel != QStringList({"12*"})) return f->reject();
    f->lstVwMdPrsSet->setCurrentIndex(f->lstVwMdPrsSet->model()->index(2, 0));  // 13, kind 2
    TypeKey(f->lstVwMdPrsSet, Qt::Key_Space, QStringLiteral(" "));
    f->btnOk->click();
    if (f->isVisible()) f->reject();
  });
  ASSERT_TRUE(SelectMedPersSet(DtMdObj(), *again));
  ASSERT_FALSE(VarIsClear(again->SetId()));
  EXPECT_NE(again->SetId().toInt(), id);
  EXPECT_EQ(Items(again->SetId().toInt()), QStringList({"12*", "13"}));

  // The same selection again: the same set, nothing inserted.
  const int sets = ValueCommitted("SELECT COUNT(*) FROM MEDPERSSET").toInt();
  auto same = NewSet(again->SetId());
  OnModal<TfrmMedPersSetExt>([](TfrmMedPersSetExt* f) {
    f->btnOk->click();
    if (f->isVisible()) f->reject();
  });
  ASSERT_TRUE(SelectMedPersSet(DtMdObj(), *same));
  EXPECT_EQ(same->SetId().toInt(), again->SetId().toInt());
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM MEDPERSSET").toInt(), sets);

  // OK with nothing ticked: true and no set; Cancel: false.
  auto none = NewSet(id);
  OnModal<TfrmMedPersSetExt>([](TfrmMedPersSetExt* f) {
    f->spBtnExtUnCheckAll->click();
    f->btnOk->click();
    if (f->isVisible()) f->reject();
  });
  EXPECT_TRUE(SelectMedPersSet(DtMdObj(), *none));
  EXPECT_TRUE(VarIsClear(none->SetId()));
  auto cancelled = NewSet(id);
  OnModal<TfrmMedPersSetExt>([](TfrmMedPersSetExt* f) { f->btnCancel->click(); });
  EXPECT_FALSE(SelectMedPersSet(DtMdObj(), *cancelled));
  EXPECT_EQ(cancelled->SetId().toInt(), id);
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();
}

TEST_F(MedPersSetExtTest, Screenshot) {
  MsgRecorder shown(true);
  Open(VarNull(), QStringLiteral("3"));
  Tick(11);
  Tick(13);
  W->edFilter->setText(QStringLiteral("ольга анна"));
  SaveScreenshot(*W, QStringLiteral("frmMedPersSetExt"));
  EXPECT_EQ(W->lblRecCnt->text(), QStringLiteral("Зап: 2"));
}
