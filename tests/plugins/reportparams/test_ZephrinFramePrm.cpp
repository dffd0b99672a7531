// The parameter line frame on the test's database: its descriptions by
// kind, the check box, and the choosers (the Part of the frame kinds 0, 1
// and 8 are the range dialogs of the reference services).
#include "DMObj.h"
#include "ErrorCatcher.h"
#include "DbFixture.h"
#include "RepPrmPrsAge.h"
#include "UframePrm.h"
#include "ZephrinTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
class FramePrmTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'ДМС')",
        "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (4, 'Профосмотр')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID, MDSPC_DT_BEG) VALUES (27, 76, "
        "'Терапия', 1, '01.01.2000')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (3, 'Стоматология')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (2, '102', 'Петрова', "
        "'Анна', 'Борисовна')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (21, 2, 27)",
    });
  }

  // A line of the kind on the test's database, its box as given.
  std::unique_ptr<TframePrm> Line(quint8 kind, bool checked, const QString& idSet = QString()) {
    auto f = std::make_unique<TframePrm>();
    f->SetPrmKind(kind);
    f->SetDtMdObj(DtMdObj());
    f->SetIdSet(idSet);
    f->chBxPrmName->setChecked(checked);
    f->chBxPrmNameClick();
    return f;
  }

  ErrorCatcher Errors;
};
}  // namespace

TEST_F(FramePrmTest, DescriptionsByKind) {
  struct Case {
    const char* Name;
    quint8 Kind;
    bool Checked;
    std::function<void(TframePrm&)> Set;
    QString Descr;
  };
  const auto ids = [](const char* s) { return [s](TframePrm& f) { f.SetIdSet(QString::fromUtf8(s)); }; };
  const Case cases[] = {
      {"diagnoses dotted", 1, true,
       [](TframePrm& f) {
         f.SetDSBeg(QStringLiteral("A01"));
         f.SetDSEnd(QStringLiteral("A099"));
       },
       QStringLiteral("A01 - A09.9")},
      {"diagnoses off", 1, false, [](TframePrm& f) { f.SetDSBeg(QStringLiteral("A01")); }, QString()},
      {"ages by service", 0, true,
       [](TframePrm& f) {
         f.SetAgeBeg(3);
         f.SetAgeEnd(17);
         f.SetIsAgeByUslDate(true);
       },
       QStringLiteral("3 - 17; По услуге.")},
      {"ages on a date", 0, true,
       [](TframePrm& f) {
         f.SetAgeBeg(18);
         f.SetAgeEnd(60);
         f.SetDtCalcAge(QDate(2024, 3, 5));
       },
       QStringLiteral("18 - 60; На дату: 05.03.2024")},
      {"years", 8, true,
       [](TframePrm& f) {
         f.SetYearBeg(1990);
         f.SetYearEnd(1999);
       },
       QStringLiteral("1990 - 1999")},
      {"years off", 8, false, [](TframePrm&) {}, QString()},
      {"payment all", 6, true, ids("-1"), QStringLiteral("Все")},
      {"payment none", 6, true, ids(""), QStringLiteral("Нет")},
      // In code order, the last separator dropped; built with the box off too.
      {"payment two", 6, false, ids("2, 1"), QStringLiteral("1, ОМС; 2, ДМС")},
      // The fixed order of the account kinds, not the order of the ids.
      {"account kinds", 5, true, ids("3,0"), QStringLiteral("0, Первичный; 3, Резервный")},
      {"doctor", 2, true, ids("2"), QStringLiteral("102, Петрова А.Б. (76, Терапия)")},
      {"examination", 3, true, ids("4"), QStringLiteral("4, Профосмотр")},
      {"speciality", 4, true, ids("27"), QStringLiteral("76, Терапия")},
      {"service group", 7, true, ids("3"), QStringLiteral("3, Стоматология")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto f = Line(c.Kind, c.Checked);
    c.Set(*f);
    EXPECT_EQ(f->GetPrmDescr(), c.Descr);
  }
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FramePrmTest, BoxOffEmptiesTheTextKeepsTheValue) {
  auto f = Line(6, true, QStringLiteral("1"));
  EXPECT_EQ(f->edPrmDescr->text(), QStringLiteral("1, ОМС"));
  EXPECT_TRUE(f->spBtnPrmSel->isEnabled());
  f->chBxPrmName->click();
  EXPECT_TRUE(f->edPrmDescr->text().isEmpty());
  EXPECT_FALSE(f->spBtnPrmSel->isEnabled());
  EXPECT_EQ(f->IdSet, QStringLiteral("1"));
  f->chBxPrmName->click();
  EXPECT_EQ(f->edPrmDescr->text(), QStringLiteral("1, ОМС"));
}

// Ids that are not integers never reach a statement: the description ends
// and the error goes to the handler.
TEST_F(FramePrmTest, ABadIdListEndsTheDescription) {
  auto f = Line(6, true, QStringLiteral("1) OR (1=1"));
  EXPECT_TRUE(f->edPrmDescr->text().isEmpty());
  ASSERT_EQ(Errors.Messages.size(), 1);
}

// Without a connection the lists cannot be filled: kinds 2-4, 6 and 7 open
// nothing and keep their value; the fixed account kinds always open.
TEST_F(FramePrmTest, NoChooserWithoutItsList) {
  TIBDatabase unconnected;
  TDtMdObj noDb(nullptr, &unconnected);
  int shown = 0;
  TDlgScript cancel([&](QWidget* w) {
    ++shown;
    static_cast<QDialog*>(w)->reject();
  });
  for (quint8 kind : {2, 3, 4, 6, 7, 5}) {
    SCOPED_TRACE(kind);
    TframePrm f;
    f.SetPrmKind(kind);
    f.SetDtMdObj(&noDb);
    f.SetIdSet(QStringLiteral("-1"));
    f.chBxPrmName->setChecked(true);
    f.chBxPrmNameClick();
    Errors.Messages.clear();
    f.spBtnPrmSel->click();
    EXPECT_EQ(shown, kind == 5 ? 1 : 0);
    EXPECT_EQ(Errors.Messages.size(), kind == 5 ? 0 : 1);
    EXPECT_EQ(f.IdSet, QStringLiteral("-1"));
  }
}

// The choosers give their values to the line on OK; a chooser that refuses
// its values stays open, and Cancel keeps the line's value.
TEST_F(FramePrmTest, ChoosersChangeTheValueOnOkOnly) {
  auto pay = Line(6, true, QStringLiteral("1"));
  {
    TDlgScript all([](QWidget* w) {
      auto* list = w->findChild<QListWidget*>();
      for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
      w->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    pay->spBtnPrmSel->click();
  }
  EXPECT_EQ(pay->IdSet, QStringLiteral("1, 2"));  // every id listed for payment kinds
  EXPECT_EQ(pay->edPrmDescr->text(), QStringLiteral("1, ОМС; 2, ДМС"));

  auto years = Line(8, true);
  years->SetYearBeg(1990);
  years->SetYearEnd(1999);
  years->chBxPrmNameClick();
  QStringList seen;
  {
    int step = 0;
    TDlgScript script([&](QWidget* w) {
      auto* beg = w->findChild<QComboBox*>(QStringLiteral("cmbBxYearBeg"));
      auto* end = w->findChild<QComboBox*>(QStringLiteral("cmbBxYearEnd"));
      beg->setCurrentText(QStringLiteral("2001"));
      end->setCurrentText(QStringLiteral("2000"));
      w->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
      seen << Errors.Messages;
      if (w->isVisible()) static_cast<QDialog*>(w)->reject();
      ++step;
    });
    years->spBtnPrmSel->click();
    EXPECT_EQ(step, 1);
  }
  EXPECT_EQ(seen, QStringList{QStringLiteral("'Год кон' должен быть равен или больше 'Год нач'")});
  EXPECT_EQ(years->YearBeg, 1990);
  EXPECT_EQ(years->edPrmDescr->text(), QStringLiteral("1990 - 1999"));

  auto ages = Line(0, true);
  {
    TDlgScript script([](QWidget* w) {
      auto* dlg = qobject_cast<TfrmRepPrmPrsAge*>(w);
      ASSERT_TRUE(dlg);
      dlg->edtPrsAgeBeg->setText(QStringLiteral("5"));
      dlg->edtPrsAgeEnd->setText(QStringLiteral("9"));
      dlg->chkBxPrsAgeCalcDtUsl->setChecked(true);
      dlg->btnOk->click();
    });
    ages->spBtnPrmSel->click();
  }
  EXPECT_EQ(ages->edPrmDescr->text(), QStringLiteral("5 - 9; По услуге."));
  EXPECT_TRUE(ages->IsAgeByUslDate);
}
