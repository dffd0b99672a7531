// The administrator before the month: the constants, the active
// institution, its two departments and four doctors, the month's services
// with their prices and the small books (data/clinic.sql); the reference
// books of data/books (in the federal layouts) through the reference-book
// load.
#include "ClinicMonth.h"

#include "DMLookup.h"
#include "ErrorCatcher.h"
#include "GlbVars.h"
#include "MainWindowForms.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "SharedFolder.h"
#include "UnGlbVar.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {
// The books as the other steps read them.
const char* const cBookRows[] = {
    "SELECT PRFMD_ID, PRFMD_NAME, PRFMD_DT_BEG FROM PRFMED ORDER BY 1",
    "SELECT USLGRP_CD, USLGRP_NAME FROM USLGRP ORDER BY 1",
    "SELECT RSLTOBR_ID, RSLTOBR_NAME, USLGRP_ID FROM RSLTOBR ORDER BY 1",
    "SELECT ISHDZAB_ID, ISHDZAB_NAME, USLGRP_ID FROM ISHODZAB ORDER BY 1",
    "SELECT USLGRP_ID, CSG_NMB, CSG_NAME, CSG_DT_BEG FROM CLINSTATGRP ORDER BY 2",
    "SELECT INSC_CDE, RGN_CD, INSC_NAME, INSC_DT_BEG, INSC_DT_END FROM INSCOMP ORDER BY 1",
    "SELECT O.OPER_CD, O.OPER_NAME, L.USL_ID FROM OPERATION O LEFT JOIN USLOPERATION L ON L.OPER_ID = O.OPER_ID ORDER BY 1",
    "SELECT U.USL_CD, U.PYMETH_ID, P.PYMETH_NAME FROM USL U LEFT JOIN PAYMETHOD P ON P.PYMETH_ID = U.PYMETH_ID ORDER BY 1",
    "SELECT D.DS_CD, D.DSUN_CD, D.DS_LEV, D.DS_HEADER, D.DS_ENABLED, D.DS_NAME, P.DS_CD FROM DIAGNS D "
    "LEFT JOIN DIAGNS P ON P.DS_ID = D.DS_ID_PAR ORDER BY D.DS_ID",
};
}  // namespace

TEST_F(ClinicMonthTest, AdministratorSetsUpTheClinic) {
  AdministratorSetsUpTheClinic();
  EXPECT_EQ(gGlbVar->TppCdOms, 1);
  EXPECT_EQ(gGlbVar->TppCdBudget, 2);
  EXPECT_EQ(gGlbVar->LpuId, cLpuId);
  EXPECT_EQ(Rows("SELECT P.PODR_CD_JOIN, COUNT(*) FROM MEDPERSSETITM I JOIN PODR P ON P.PODR_ID = I.PODR_ID "
                 "GROUP BY 1 ORDER BY 1"),
            (QStringList{"01,3", "02,1"}));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM USL U WHERE EXISTS (SELECT 1 FROM USLPRICE P WHERE P.USL_CD = U.USL_CD AND "
                  "P.TPP_CD = 1)"),
            QStringLiteral("5"));
  // The insurers of the register in the clinic's region, found by its OKATO code.
  EXPECT_EQ(Rows("SELECT INSC_CDE, RGN_CD FROM INSCOMP ORDER BY 1"), (QStringList{"72001,72", "72002,72"}));
  // The diagnoses a doctor can choose: the subcategories, and the categories without any.
  EXPECT_EQ(Value("SELECT LIST(DSUN_CD, ' ') FROM (SELECT DSUN_CD FROM DIAGNS WHERE DS_HEADER = 0 AND DS_ENABLED = 1 AND "
                  "NOT EXISTS (SELECT 1 FROM DIAGNS C WHERE C.DS_ID_PAR = DIAGNS.DS_ID) ORDER BY 1)"),
            QStringLiteral("E119 I10 J069 J209 K297 L024 L030 L600 L721 M545"));
  // The doctors' diagnosis picker (the visit editor's lookup) shows them by their dotted codes and names.
  Word keyIdx = 0;
  QString caption;
  TIBQuery* picker = gDtMdLookup->GetDgnsLookupQry(QStringLiteral("E119,K297,I10"), keyIdx, caption);
  ASSERT_NE(picker, nullptr);
  QStringList shown;
  for (picker->First(); !picker->Eof(); picker->Next())
    shown << picker->FieldByName(QStringLiteral("DS_CD_JOIN"))->AsString() + ' ' +
                 picker->FieldByName(QStringLiteral("DS_NAME_JOIN"))->AsString();
  EXPECT_EQ(shown, (QStringList{"E11.9 Инсулиннезависимый сахарный диабет: Без осложнений", "I10 Эссенциальная гипертензия",
                                "K29.7 Гастрит и дуоденит: Гастрит неуточненный"}));
}

// The books through the main menu's load dialog of the service library
// ("Загрузка регламентированных справочников"), from the folder Init/XML
// beside the program where the administrator puts the packets: each is
// listed with its edition date, the ticked ones load with a journal line
// each, and the books then hold what the other steps load with the dialog's
// module.
TEST_F(ClinicMonthTest, AdministratorLoadsTheReferenceBooksThroughTheLoadDialog) {
  RunClinicScript(Db(), QStringLiteral("clinic.sql"));
  GlbVarGet(DtMdObj());
  ASSERT_TRUE(gGlbVar->LoadSysKeys());
  const QString folder = SharedFolder(TSharedFolder::InitXml);
  QDir(folder).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(folder));
  const auto removeFolder = qScopeGuard([&] { QDir(folder).removeRecursively(); });
  const QDir books(ClinicBooksDir());
  for (const QString& f : books.entryList(QDir::Files)) ASSERT_TRUE(QFile::copy(books.filePath(f), folder + '/' + f));
  TClinicMainWindow window(DbPath(), DtMdObj());
  // The library's own question before the load, answered Yes.
  TLibraryWindows asked;
  QString title, journal;
  QStringList listed;
  asked.Dialog = [&](QDialog* d) {
    title = d->windowTitle();
    auto* list = d->findChild<QListWidget*>();
    auto* execute = d->findChild<QPushButton*>(QStringLiteral("btnExecute"));
    auto* log = d->findChild<QPlainTextEdit*>(QStringLiteral("memMsgLog"));
    auto* dtBeg = d->findChild<QDateEdit*>(QStringLiteral("dtTmPckDtBeg"));
    if (!list || !execute || !log || !dtBeg) return d->reject();
    dtBeg->setDate(QDate(2024, 1, 1));
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      for (const QString& code : ClinicBookCodes())
        if (item->text().startsWith(code + '.')) {
          listed << item->text();
          item->setCheckState(Qt::Checked);
        }
    }
    execute->click();
    journal = log->toPlainText();
    d->reject();
  };
  asked.Start();
  MsgRecorder boxes;
  ErrorCatcher errors;
  window.Run("Сервис|Дополнительные возможности|Загрузка регламентированных справочников");
  asked.Stop();
  EXPECT_EQ(title, QStringLiteral("Загрузка регламентированных справочников"));
  EXPECT_EQ(listed, (QStringList{"M001. МКБ-10 (OID 1.2.643.5.1.13.13.11.1005_2.27)", "F002. Реестр СМО 20.02.2024",
                                 "V001. Номенклатура медицинских услуг (OID 1.2.643.5.1.13.13.11.1070_2.10)",
                                 "V002. Профиль медицинской помощи 15.01.2024", "V006. Группа услуг (условия оказания помощи)",
                                 "V009. Результат обращения 15.01.2024", "V010. Способ оплаты медицинской помощи 15.01.2024",
                                 "V012. Исход заболевания 15.01.2024",
                                 "V023. КСГ 15.01.2024", "T003-V001. Услуга - Медицинская услуга",
                                 "T003-V010. Услуга - Способ оплаты 15.01.2024"}));
  EXPECT_EQ(asked.Shown, (QStringList{"TfrmPrmLoadRefStd", "Вы проверили дату начала действия справочники?"}));
  EXPECT_EQ(journal, QStringLiteral("M001. МКБ-10 (OID 1.2.643.5.1.13.13.11.1005_2.27): добавлено 25, изменено 0\n"
                                    "F002. Реестр СМО 20.02.2024: добавлено 2, изменено 0\n"
                                    "V001. Номенклатура медицинских услуг (OID 1.2.643.5.1.13.13.11.1070_2.10): добавлено 2, изменено 0\n"
                                    "V002. Профиль медицинской помощи 15.01.2024: добавлено 2, изменено 0\n"
                                    "V006. Группа услуг (условия оказания помощи): добавлено 3, изменено 0\n"
                                    "V009. Результат обращения 15.01.2024: добавлено 3, изменено 0\n"
                                    "V010. Способ оплаты медицинской помощи 15.01.2024: добавлено 2, изменено 0\n"
                                    "V012. Исход заболевания 15.01.2024: добавлено 3, изменено 0\n"
                                    "V023. КСГ 15.01.2024: добавлено 1, изменено 0\n"
                                    "T003-V001. Услуга - Медицинская услуга: добавлено 2, изменено 0\n"
                                    "T003-V010. Услуга - Способ оплаты 15.01.2024: добавлено 0, изменено 5\n\n"
                                    "Загрузка справочников завершена успешно!"));
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  TFreshDb byModule(QStringLiteral("books"));
  RunClinicScript(byModule.Db(), QStringLiteral("clinic.sql"));
  LoadTheClinicsBooks(byModule.Obj());
  for (const char* sql : cBookRows) {
    SCOPED_TRACE(sql);
    EXPECT_FALSE(Rows(QLatin1String(sql)).isEmpty());
    EXPECT_EQ(Rows(QLatin1String(sql)), byModule.Rows(QLatin1String(sql)));
  }
}

// The constants in their window ("Сервис|Константы") on the clinic with its
// books: each control set as the administrator chooses it (a list entry by
// its code), OK; the system settings then hold what data/constants.sql
// writes for the other steps.
TEST_F(ClinicMonthTest, AdministratorSetsTheConstantsInTheirWindow) {
  RunClinicScript(Db(), QStringLiteral("clinic.sql"));
  AdministratorLoadsTheReferenceBooks();
  GlbVarGet(DtMdObj());
  gGlbVar->SetLpu(cLpuId);
  // The setting rows the program completes when an administrator logs in.
  ASSERT_TRUE(gGlbVar->SyncSysKeys());
  ASSERT_TRUE(gGlbVar->SyncLpuKeys(cLpuId));
  RegisterMainWindowForms();
  TFreshDb byScript(QStringLiteral("constants"));
  RunClinicScript(byScript.Db(), QStringLiteral("constants.sql"));
  const QStringList wanted = byScript.Rows(QStringLiteral("SELECT GLBV_CD, GLBV_VALUE FROM GLBVAR ORDER BY 1"));
  ASSERT_FALSE(wanted.isEmpty());
  TClinicMainWindow main(DbPath(), DtMdObj());
  QStringList refused;
  OnModal<TfrmGlbVars>([&](TfrmGlbVars* w) {
    for (const QString& row : wanted) {
      const QString code = row.section(',', 0, 0), value = row.section(',', 1);
      QWidget* c = w->Control(code);
      if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->setText(value);
      } else if (auto* b = qobject_cast<QComboBox*>(c)) {
        // The entries begin with their code ("1, ОМС"; a social status by its own code).
        const QString cd = code.startsWith(QLatin1String("SCST_ID"))
                               ? Value(QStringLiteral("SELECT SCST_CD FROM SOCST WHERE SCST_ID = %1").arg(value))
                               : value;
        int i = 0;
        while (i < b->count() && !b->itemText(i).startsWith(cd + ',') && b->itemText(i) != cd &&
               !b->itemText(i).startsWith(cd + ' '))
          ++i;
        if (i < b->count()) b->setCurrentIndex(i);
        else refused << code + '=' + value;
      } else {
        refused << code;
      }
    }
    w->btnOk->click();
    if (w->isVisible()) w->reject();
  });
  MsgRecorder boxes;
  main.Run("Сервис|Константы");
  EXPECT_TRUE(refused.isEmpty()) << refused.join(' ').toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
  QStringList stored;
  for (const QString& row : wanted)
    stored << row.section(',', 0, 0) + ',' +
                  Value(QStringLiteral("SELECT GLBV_VALUE FROM GLBVAR WHERE LPU_ID = -1 AND GLBV_CD = '%1'").arg(row.section(',', 0, 0)));
  EXPECT_EQ(stored, wanted);
}

#include "DBGridEh.h"
#include "DMRef.h"
#include "DMRefDoct.h"
#include "RefDoct.h"
#include "RefDoctEdt.h"
#include "BookingForms.h"
#include "DMLPU.h"
#include "PodrEdt.h"
#include "RefBookForms.h"
#include "RefLPU.h"
#include "RefPodr.h"

// The two departments and four doctors of data/clinic.sql entered in their
// windows on the clinic's books without them. The departments: in the
// institutions window ("Справочник|Регламентированный|ЛПУ") "Подразделение"
// of the clinic, "Добавить" in the departments window, the editor's codes
// and names typed, OK. The doctors ("Справочник|Врач"): "Добавить" opens
// the editor, the doctor's code and names typed and written ("Применить"),
// the speciality row and its department link added in their grids (the
// speciality and department by their codes), OK. The departments, doctors,
// specialities and links then stored are those the script writes.
TEST_F(ClinicMonthTest, AdministratorEntersTheDepartmentsAndDoctorsInTheirWindows) {
  RunClinicScript(Db(), QStringLiteral("clinic.sql"),
                  {"PODR", "PODRPRFMED", "USLPODR", "DOCT", "DOCTSPEC", "DOCTPODR", "MEDPERSSET", "MEDPERSSETITM"});
  TFreshDb byScript(QStringLiteral("doctors"));
  RunClinicScript(byScript.Db(), QStringLiteral("clinic.sql"));
  const QString podrSql = QStringLiteral("SELECT LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN, PODR_LIC_CD, PODR_ID_F033, PODR_CRD_PREF, "
                                         "PODR_LEV FROM PODR ORDER BY 2");
  const QStringList podrWanted = byScript.Rows(podrSql);
  ASSERT_EQ(podrWanted.size(), 2);
  const QString sql = QStringLiteral(
      "SELECT D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, M.MDSPC_CD_V021, P.PODR_CD_JOIN, "
      "DP.DOCTPODR_DT_BEG, DP.DOCTPODR_DT_END FROM DOCT D JOIN DOCTSPEC S ON S.DOCT_ID = D.DOCT_ID JOIN MEDSPEC M ON "
      "M.MDSPC_ID = S.MDSPC_ID JOIN DOCTPODR DP ON DP.DOCTSPC_ID = S.DOCTSPC_ID JOIN PODR P ON P.PODR_ID = DP.PODR_ID "
      "ORDER BY 1");
  const QStringList wanted = byScript.Rows(sql);
  ASSERT_EQ(wanted.size(), 4);
  GlbVarGet(DtMdObj());
  gGlbVar->SetLpu(cLpuId);
  RegisterBookingForms();
  TDtMdRef ref(nullptr, DtMdObj());
  gDtMdRef = &ref;
  const auto dropRef = qScopeGuard([] { gDtMdRef = nullptr; });
  RegisterRefBookForms();
  MsgRecorder boxes;
  TClinicMainWindow main(DbPath(), DtMdObj());
  TfrmRefLPU* lpus = main.Open<TfrmRefLPU>("Справочник|Регламентированный|ЛПУ");
  ASSERT_NE(lpus, nullptr);
  ASSERT_TRUE(lpus->DtMdLPU->IBqryLPU->Locate(QStringLiteral("LPU_ID"), int(cLpuId)));
  lpus->actPodr->trigger();
  TfrmRefPodr* departments = lpus->findChild<TfrmRefPodr*>();
  ASSERT_NE(departments, nullptr);
  for (const QString& row : podrWanted) {
    const QStringList v = row.split(u',');
    OnModal<TfrmPodrEdt>([&](TfrmPodrEdt* d) {
      for (auto [ed, text] : {std::pair{d->edPodrCd, v[1]}, std::pair{d->edPodrName, v[2]}, std::pair{d->edPodrLicCd, v[3]},
                              std::pair{d->edPodrIdF033, v[4]}, std::pair{d->edPodrCrdPref, v[5] == "NULL" ? QString() : v[5]}})
        ed->setText(text);
      d->btnOk->click();
      if (d->isVisible()) d->reject();
    });
    departments->actPodrIns->trigger();
  }
  EXPECT_EQ(Rows(podrSql), podrWanted);
  TfrmRefDoct* doctors = main.Open<TfrmRefDoct>("Справочник|Врач");
  ASSERT_NE(doctors, nullptr);
  for (const QString& row : wanted) {
    const QStringList v = row.split(u',');
    SCOPED_TRACE(v[1].toStdString());
    bool ran = false;
    OnModal<TfrmRefDoctEdt>([&](TfrmRefDoctEdt* e) {
      for (auto [ed, text] : {std::pair{e->dbEdDoctCd, v[0]}, std::pair{e->dbEdDoctSurname, v[1]},
                              std::pair{e->dbEdDoctName, v[2]}, std::pair{e->dbEdDoctPatronymic, v[3]}}) {
        ed->setText(text);
        Q_EMIT ed->editingFinished();
      }
      e->btnApply->click();
      // A new row in each grid, the code typed, the link from the first of 2020.
      for (auto [grid, field, text] : {std::tuple{e->dbgEhDoctSpec, "MDSPC_CD_V021", v[4]},
                                       std::tuple{e->dbgEhDoctPodr, "PODR_CD_JOIN", v[5]}}) {
        TDataSet* ds = grid->DataSet();
        ASSERT_NE(ds, nullptr) << field;
        grid->setFocus();
        ds->Append();
        ds->FieldByName(QLatin1String(field))->SetText(text);
        if (grid == e->dbgEhDoctPodr) ds->FieldByName(QStringLiteral("DOCTPODR_DT_BEG"))->SetText(QStringLiteral("01.01.2020"));
        ds->Post();
      }
      e->btnOk->click();
      ran = true;
      if (e->isVisible()) e->close();
    });
    doctors->actDoctIns->trigger();
    ASSERT_TRUE(ran);
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
  EXPECT_EQ(Rows(sql), wanted);
}
