// The statistician: the month's registry calculated by the registry
// library's calculation, and the files of its accounts written.
#include "ClinicMonth.h"

#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMVantrel.h"
#include "DTools2Date.h"
#include "DllProc.h"
#include "OssidPrm.h"
#include "OssidProc.h"
#include "RepF12.h"
#include "RepFMPP.h"
#include "RepF12Rows.h"
#include "RetireAge.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// What the registry gathers of the visits entered: the month's visits, as
// "patient,day,service" (26's after her policy ended too, unpriced).
QStringList BilledVisits() {
  QStringList out;
  for (const TClinicVisit& v : ClinicVisits()) {
    if (!v.InMonth()) continue;
    out << QStringLiteral("%1,%2,%3").arg(1000 + v.Patient).arg(v.At.date().toString(QStringLiteral("dd.MM.yyyy")), v.Service);
  }
  out.sort();
  return out;
}

// What form 12 of the month counts of the visits entered: every visit of
// the month, those of patients past working age at the visit, the patients seen.
struct TF12Counts {
  int Visits = 0, Older = 0;
  QSet<int> Seen;
};
TF12Counts F12MonthCounts() {
  std::uint16_t retireMen = 0, retireWomen = 0;
  GetRetireAgeByYear(2024, retireMen, retireWomen);
  QMap<int, TClinicPatient> patients;
  for (const TClinicPatient& p : ClinicPatients()) patients[p.No] = p;
  TF12Counts out;
  for (const TClinicVisit& v : ClinicVisits()) {
    if (!v.InMonth()) continue;
    const TClinicPatient& p = patients[v.Patient];
    const int age = FullYears(TBirthDate(p.Birth), v.At.date()).value_or(-1);
    EXPECT_GE(age, 18) << v.No;
    ++out.Visits;
    out.Older += age >= (p.Sex == QStringLiteral("Ж") ? retireWomen : retireMen);
    out.Seen << v.Patient;
  }
  return out;
}
}  // namespace

// The registry rows of the item, as "patient,day,service".
#define ST_ROWS "SELECT R.PRS_CD, CAST(R.VIS_DT AS DATE), U.USL_CD_JOIN FROM REESTR R JOIN USL U ON U.USL_CD = R.USL_ID " \
                "WHERE R.OSSIDHDITM_ID = 1 ORDER BY 1, 2, 3"

TEST_F(ClinicMonthTest, StatisticianCalculatesTheMonthsRegistry) {
  EnterTheMonth();
  StatisticianCalculatesTheRegistry();
  EXPECT_EQ(Rows(ST_ROWS), BilledVisits());
  // The sum is the price of each service of the month's visits whose
  // patient had a policy on the day.
  EXPECT_EQ(Value("SELECT SUM(P.USLPR_PRICE) FROM VISITUSL VU JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD JOIN USLPRICE P "
                  "ON P.USL_CD = VU.USL_CD AND P.TPP_CD = VU.TPP_CD WHERE CAST(V.VIS_DT AS DATE) BETWEEN '2024-03-01' AND "
                  "'2024-03-31' AND EXISTS (SELECT 1 FROM PERSINS I WHERE I.PRS_CD = V.PRS_CD AND I.TPP_CD = VU.TPP_CD AND "
                  "I.PRSINS_DT_BEG <= V.VIS_DT AND (I.PRSINS_DT_END IS NULL OR I.PRSINS_DT_END >= CAST(V.VIS_DT AS DATE)))"),
            Value("SELECT SUM(R.USL_SM) FROM REESTR R WHERE R.OSSIDHDITM_ID = 1"));
}

// The same calculation as the registry window runs it: its launcher loads
// the registry library from Bin, whose dialog calculates the month's item
// ("Расчет"), tells the time, is closed ("Закрыть") and asks whether to
// show the errors found (the missing price: "Нет").
TEST_F(ClinicMonthTest, StatisticianCalculatesTheRegistryThroughTheRegistryLibrary) {
  EnterTheMonth();
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, "
                 "OSSIDHDITM_LEV) VALUES (1, 202403, 1, 1, '2024-03-01', '2024-03-31', 0)"});
  const TLibraryMsgLog msgLog;
  ASSERT_TRUE(msgLog.Ok());
  gReestrPrm = TReestrPrm();
  gReestrPrm.OssidHdId = cHdMonth;
  gReestrPrm.OssidHdItmIdSet.Set(QStringLiteral("1"));
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  const auto unload = qScopeGuard([] {
    for (void*& h : gPlugInHandles) DllFree(h);
    SetPlugInDir(QString());
  });
  // Every modal window of the run, as the statistician answers it: the
  // dialog's "Расчет", then its "Закрыть"; the errors not shown.
  TLibraryWindows shown;
  shown.Yes = false;
  shown.Dialog = [](QDialog* d) {
    const auto click = [d](const QString& text) {
      for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == text && b->isEnabled()) return b->click();
    };
    click(QStringLiteral("Расчет"));
    if (d->isVisible()) click(QStringLiteral("Закрыть"));
  };
  shown.Start();
  EXPECT_EQ(OssidRunOp(DtMdObj()->Database(), 0, 0, VarNull()), TOssidRunResult::Done);
  shown.Stop();
  const QStringList& boxes = shown.Shown;
  ASSERT_EQ(boxes.size(), 3) << boxes.join(" | ").toStdString();
  EXPECT_EQ(boxes[0], QStringLiteral("TfrmPrmCalcOssidIB"));
  EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Расчет реестра завершен, время: "))) << boxes[1].toStdString();
  EXPECT_EQ(boxes[2], QStringLiteral("В процессе расчета обнаружены ошибки. Показать?"));
  EXPECT_EQ(Rows(ST_ROWS), BilledVisits());
}

// Form 12 of the month counts the visits the doctors entered: every visit of
// the month has one disease diagnosis (first found), all patients are
// adults, so the adults' "all diseases" row holds one count per visit, its
// older-than-working-age row those of the patients past that age at the
// visit, and the adults' patient table the patients seen. The visits just
// outside the month stay out, the ones at 00:10 on the first and at 23:30
// on the last day are in.
TEST_F(ClinicMonthTest, StatisticianBuildsForm12OfTheVisitsEntered) {
  EnterTheMonth();
  TClientDataSet sel(QStringLiteral("clDSSel"));
  auto rep = std::make_unique<TRepF12>(&sel, DtMdObj());
  ASSERT_TRUE(rep->Build(cLpuId, false, QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("-1"), 3, false,
                         QStringLiteral("-1"), false, QStringLiteral("-1"), QStringLiteral("1")))
      << rep->ErrText.toStdString();
  const TF12Counts expected = F12MonthCounts();
  const int visits = expected.Visits, older = expected.Older;
  const QSet<int>& seen = expected.Seen;
  const auto count = [&](const char* table, const char* row, const char* field) {
    const bool found = *row ? sel.FindKey(QVariantList{QString::fromLatin1(table), F12RowKey(QString::fromLatin1(row))})
                            : sel.Locate(QStringLiteral("SECTION_NMB"), QString::fromLatin1(table));
    return found ? VarToStr(sel.FieldValue(QString::fromLatin1(field))) : QStringLiteral("?");
  };
  const struct {
    const char *table, *row, *field;
    int expected;
  } cases[] = {
      {"3000", "1.0", "CNT_4", visits},       {"3000", "1.0", "CNT_9", visits},
      {"4000", "1.0", "CNT_4", older},        {"3002", "", "CNT_4", int(seen.size())},
      {"3002", "", "CNT_5", int(seen.size())},
  };
  for (const auto& c : cases)
    EXPECT_EQ(count(c.table, c.row, c.field), QString::number(c.expected)) << c.table << " " << c.row << " " << c.field;
  // No child nor teenager counted.
  EXPECT_EQ(count("1000", "1.0", "CNT_4"), QString());
  EXPECT_EQ(count("2000", "1.0", "CNT_4"), QString());
  // The registry billed the same visits.
  StatisticianCalculatesTheRegistry();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 1"), QString::number(visits));
}

// Form 039 of the month, doctor by doctor, counts the visits each doctor
// entered (the main member of the visit's staff set): all of them in the
// clinic, all of them for a disease (goal 1), those of patients of 60 and
// over, and all of them paid by the compulsory insurance.
TEST_F(ClinicMonthTest, StatisticianBuildsForm039OfTheVisitsEntered) {
  EnterTheMonth();
  gGlbVar->VisglCdZabolSet = QStringLiteral("1");
  QMap<int, TClinicPatient> patients;
  for (const TClinicPatient& p : ClinicPatients()) patients[p.No] = p;
  TDtMdVantrel vantrel(nullptr, DtMdObj());
  for (int doct = 1; doct <= 4; ++doct) {
    int visits = 0, aged60 = 0;
    for (const TClinicVisit& v : ClinicVisits()) {
      if (!v.InMonth() || v.StaffSet != doct) continue;
      ++visits;
      aged60 += FullYears(TBirthDate(patients[v.Patient].Birth), v.At.date()).value_or(0) >= 60;
    }
    QVariantList counts;
    ASSERT_TRUE(vantrel.CalcVisMdCnt(cLpuId, doct, QDate(2024, 3, 1), QDate(2024, 3, 31), -1, vantrel.ErrText, counts))
        << vantrel.ErrText.toStdString();
    EXPECT_GT(visits, 0) << doct;
    // Slots: 0 in the clinic, 3 aged 60 and over, 4 for a disease, 15 compulsory insurance.
    EXPECT_EQ(QStringLiteral("%1|%2|%3|%4").arg(counts[0].toInt()).arg(counts[3].toInt()).arg(counts[4].toInt()).arg(counts[15].toInt()),
              QStringLiteral("%1|%2|%1|%1").arg(visits).arg(aged60))
        << doct;
  }
}

// The FMPP report of the month's registry: its out-patient total holds the
// registry's sum and one visit outside a case per registry row, and the
// rows of the two profiles (therapy 97 in row 27, surgery 112 in row 33)
// those of their registry rows; no other row is reached.
TEST_F(ClinicMonthTest, StatisticianBuildsTheFmppReportOfTheRegistry) {
  EnterTheMonth();
  StatisticianCalculatesTheRegistry();
  TRepFMPPApp app(DtMdObj(), {"RepFileName=", QStringLiteral("LPUId=%1").arg(cLpuId), QStringLiteral("OssidHdIdBeg=%1").arg(cHdMonth),
                              QStringLiteral("OssidHdIdEnd=%1").arg(cHdMonth), QStringLiteral("TppId=%1").arg(cOms),
                              "PrmOssidAccTpChecked=0", "OssidAccTpId=-1"});
  ASSERT_NE(app.BuildDataSet(), nullptr);
  TClientDataSet& ds = *app.clDSSel;
  // The rows with a sum, as "row:sum|visits outside a case".
  QStringList rows;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    const double sum = ds.FieldValue(QStringLiteral("CNT_07")).toDouble();
    if (sum != 0)
      rows << QStringLiteral("%1:%2|%3")
                  .arg(VarToStr(ds.FieldValue(QStringLiteral("STR_NMB"))), QString::number(sum, 'f', 2),
                       VarToStr(ds.FieldValue(QStringLiteral("CNT_11"))));
  }
  EXPECT_EQ(rows, (QStringList{"27:" + RegistrySumAndCount("PRFMD_ID = 97"), "33:" + RegistrySumAndCount("PRFMD_ID = 112"), "41:" + RegistrySumAndCount("1 = 1")}));
}

#include "DBGridEh.h"
#include "DMReestr.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "DTools2Win.h"
#include "MnCorvina.h"
#include "Reestr.h"
#include "RegistryForms.h"

#include <QDialog>
#include <QDir>
#include <QItemSelectionModel>
#include <QFile>
#include <QRegularExpression>

namespace {
// The bytes of each file of a folder, by name; in the XML files the
// identifiers the writer makes new for every file (GUIDs) masked.
QMap<QString, QByteArray> FolderFiles(const QString& dir) {
  static const QRegularExpression guid(QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
  QMap<QString, QByteArray> out;
  for (const QString& name : QDir(dir).entryList(QDir::Files)) {
    QFile f(QDir(dir).filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    QByteArray bytes = f.readAll();
    if (name.endsWith(QLatin1String(".XML"), Qt::CaseInsensitive))
      bytes = QString::fromUtf8(bytes).replace(guid, QStringLiteral("GUID")).toUtf8();
    out.insert(name, bytes);
  }
  return out;
}
}  // namespace

// The account files from the registry window ("Реестр|Реестр оказанных
// медицинских услуг"): on the month's item each account formed on the
// detail tab from the groups of the item, then "Формат XML ТФОМС" and
// "Формат DBF МИАЦ" of the account menu run the registry library from Bin,
// which writes into the user's private folder what the fund's steps load
// (the files the output module writes in process from the accounts the
// other steps form by their rows, byte for byte).
TEST_F(ClinicMonthTest, StatisticianWritesTheAccountFilesFromTheRegistryWindow) {
  EnterTheMonth();
  StatisticianCalculatesTheRegistry();
  // The check's journal of the pair is shown with the message-log template.
  const TLibraryMsgLog msgLog;
  ASSERT_TRUE(msgLog.Ok());
  RegisterRegistryForms();
  TClinicMainWindow main(DbPath(), DtMdObj());
  TfrmReestr* window = main.Open<TfrmReestr>("Реестр|Реестр оказанных медицинских услуг");
  ASSERT_NE(window, nullptr);
  TDtMdReestr* dm = window->DtMdReestr();
  const auto trigger = [&](const char* name) {
    window->UpdateActions();
    QAction* a = window->Action(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  };
  ASSERT_TRUE(dm->IBqryOssidHd()->Locate(QStringLiteral("OSSIDHD_ID"), int(cHdMonth)));
  ASSERT_TRUE(dm->IBqryOssidHdItm()->Locate(QStringLiteral("OSSIDHDITM_ID"), int(cHdItm)));
  dm->IBqryTpPaySm()->First();
  trigger("actOpenOssidItm");
  // The library's windows: the check dialog of the XML pair confirmed, its boxes answered.
  TLibraryWindows shown;
  shown.Start();
  MsgRecorder boxes;
  const QString priv = main.PrivDir();
  // The account formed on the tab: the groups of the previous account taken
  // out of it ("Исключить из счета"), the groups with an insurer (not the row
  // without a policy) added to this one ("Добавить к счету"), each confirmed.
  const auto pickAll = [&](TDBGridEh* grid, TDataSet* groups, bool insured) {
    grid->selectionModel()->clearSelection();
    int row = 0;
    for (groups->First(); !groups->Eof(); groups->Next(), ++row)
      if (!insured || !groups->FieldByName("INSC_CD")->IsNull())
        grid->selectionModel()->select(grid->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  int previous = 0;
  for (const auto& [acc, action] : {std::pair{int(cAccXml), "actOssidAccToXML_TFOMS"}, std::pair{int(cAccDbf), "actOssidAccToDBF_MIAC"}}) {
    SCOPED_TRACE(action);
    if (previous) {
      ASSERT_TRUE(dm->IBqryOssidAcc()->Locate(QStringLiteral("OSSIDACC_ID"), previous));
      window->PageControlOssidItm->setCurrentIndex(0);
      pickAll(window->dbgEhOssidItmAcc, dm->IBqryOssidItmAcc(), false);
      trigger("actExcludeFromOssidAcc");
    }
    ASSERT_TRUE(dm->IBqryOssidAcc()->Locate(QStringLiteral("OSSIDACC_ID"), acc));
    window->PageControlOssidItm->setCurrentIndex(1);
    pickAll(window->dbgEhOssidItm, dm->IBqryOssidItm(), true);
    trigger("actIncludeInOssidAcc");
    previous = acc;
    trigger("actRefreshDS");
    ASSERT_TRUE(dm->IBqryOssidAcc()->Locate(QStringLiteral("OSSIDACC_ID"), acc));
    trigger(action);
  }
  shown.Stop();
  const QString native = QDir::toNativeSeparators(priv);
  // The registry library's choice of services before each operation (all of
  // them), the pair's check, its journal (every block passed) previewed.
  EXPECT_EQ(shown.Shown, (QStringList{"TfrmRepPrmCheckLstMax", "TfrmPrmCheckXML", "Предварительный просмотр",
                                QStringLiteral("Файлы XML для файла HM%1 успешно сформированы в папке %2").arg(int(cAccXml)).arg(native),
                                "TfrmRepPrmCheckLstMax", QStringLiteral("Файл %1 успешно сформирован!").arg(QDir::toNativeSeparators(priv + "/HM501.DBF"))}));
  EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Добавить выделенные элементы к счету: №С-%1 от 01.04.2024 ?").arg(int(cAccXml)),
                                         QStringLiteral("Исключить выделенные элементы из счета: №С-%1 от 01.04.2024 ?").arg(int(cAccXml)),
                                         QStringLiteral("Добавить выделенные элементы к счету: №С-%1 от 01.04.2024 ?").arg(int(cAccDbf))}));
  // The same files as the output module writes for the fund's steps.
  QTemporaryDir module;
  ASSERT_TRUE(module.isValid());
  StatisticianWritesTheXmlPair(module.path());
  StatisticianWritesTheBlockDbf(module.path());
  const QMap<QString, QByteArray> byWindow = FolderFiles(priv), byModule = FolderFiles(module.path());
  EXPECT_EQ(byWindow.keys(), byModule.keys());
  for (const QString& name : byModule.keys()) EXPECT_TRUE(byWindow.value(name) == byModule.value(name)) << name.toStdString();
}

#include "RepPreview.h"
#include "RepReport.h"
#include "AppProc.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {
// The texts a report printed, by the name of their object, in print order.
using TPrintedTexts = QMap<QString, QStringList>;

// Runs a report command of the main menu as the statistician does: its
// parameter dialog filled by fill and confirmed, the preview read (the
// library's preview is the report engine's window over its prepared pages)
// and closed, the dialog coming back cancelled. The windows shown go to shown.
TPrintedTexts RunReportCommand(TClinicMainWindow& main, const char* path, const std::function<void(QDialog*)>& fill,
                               QStringList& shown) {
  TPrintedTexts texts;
  int dialogs = 0;
  TLibraryWindows windows;
  windows.Dialog = [&](QDialog* d) {
    if (d->windowTitle() == QStringLiteral("Предварительный просмотр")) {
      for (const TRepPreparedPage& page : static_cast<TRepPreview*>(d)->Report().PreparedPages())
        for (const TRepPreparedObj& o : page.Objects) texts[o.Name] << o.PlainText().trimmed();
      return d->reject();
    }
    if (++dialogs > 1) return d->reject();
    fill(d);
    if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"))) ok->click();
    // A dialog refusing its values is left.
    if (d->isVisible()) d->reject();
  };
  SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/"));
  windows.Start();
  main.Run(path);
  windows.Stop();
  SetReportDir(QString());
  shown = windows.Shown;
  return texts;
}

// The month in the dialog's first pair of date edits.
void SetTheMonth(QDialog* d) {
  const QList<QDateEdit*> dates = d->findChildren<QDateEdit*>();
  if (dates.size() < 2) return;
  dates[0]->setDate(QDate(2024, 3, 1));
  dates[1]->setDate(QDate(2024, 3, 31));
}
}  // namespace

// Form 12, form 039 by doctor and the FMPP report of the out-patient help
// through their rows of the "Отчет" menu, each parameter dialog (of the
// dialog library in Bin) given the month, the report built by the
// standard-report library in Bin and asserted on its prepared pages: the
// counts the forms' own tests above compare with the visits entered.
TEST_F(ClinicMonthTest, StatisticianBuildsTheMonthsFormsFromTheReportMenu) {
  EnterTheMonth();
  StatisticianCalculatesTheRegistry();
  TClinicMainWindow main(DbPath(), DtMdObj());
  const QStringList custom{"TfrmRepPrmCustom", "Предварительный просмотр", "TfrmRepPrmCustom"};
  QStringList shown;

  // Form 12: the "all diseases" row of the adults and of those past working
  // age, the adults' patients seen.
  TPrintedTexts f12 = RunReportCommand(main, "Отчет|Заболеваемость (Форма №12)", SetTheMonth, shown);
  EXPECT_EQ(shown, custom);
  const auto cell = [&f12](const char* table, const char* field) {
    const QStringList& rows = f12[QStringLiteral("Memo%1STR_NMB").arg(QLatin1String(table))];
    const QStringList& cells = f12[QStringLiteral("Memo%1%2").arg(QLatin1String(table), QLatin1String(field))];
    const qsizetype at = rows.isEmpty() ? 0 : rows.indexOf(QStringLiteral("1.0"));
    return at >= 0 && at < cells.size() ? cells[at] : QStringLiteral("?");
  };
  const TF12Counts counts = F12MonthCounts();
  EXPECT_EQ(QStringList({cell("3000", "CNT_4"), cell("3000", "CNT_9"), cell("4000", "CNT_4"), cell("3002", "CNT_4"),
                         cell("3002", "CNT_5")}),
            QStringList({QString::number(counts.Visits), QString::number(counts.Visits), QString::number(counts.Older),
                         QString::number(counts.Seen.size()), QString::number(counts.Seen.size())}));

  // Form 039 of the first doctor, day by day: in the clinic, of patients of
  // 60 and over, for a disease.
  const TPrintedTexts f039 = RunReportCommand(main, "Отчет|Учет врачебных посещений (Форма №039/у-02)|По врачу", [](QDialog* d) {
    SetTheMonth(d);
    if (auto* doct = d->findChild<QComboBox*>(QStringLiteral("cmbBxDoct")))
      doct->setCurrentIndex(doct->findText(QStringLiteral("Акулова"), Qt::MatchContains));
  }, shown);
  EXPECT_EQ(shown, (QStringList{"TfrmRepPrmF039", "Предварительный просмотр", "TfrmRepPrmF039"}));
  EXPECT_EQ(f039.value(QStringLiteral("memExtra")), QStringList{"Врач: 10001, Акулова Анна Борисовна, (76; Терапия)"});
  QMap<int, TClinicPatient> patients;
  for (const TClinicPatient& p : ClinicPatients()) patients[p.No] = p;
  QStringList byDay;
  for (int day = 1; day <= 31; ++day) {
    int visits = 0, aged60 = 0;
    for (const TClinicVisit& v : ClinicVisits()) {
      if (!v.InMonth() || v.StaffSet != 1 || v.At.date().day() != day) continue;
      ++visits;
      aged60 += FullYears(TBirthDate(patients[v.Patient].Birth), v.At.date()).value_or(0) >= 60;
    }
    byDay << QStringLiteral("%1:%2|%3|%2").arg(day).arg(visits).arg(aged60);
  }
  QStringList printed;
  const QStringList days = f039.value(QStringLiteral("mem_DAY"));
  for (qsizetype i = 0; i < days.size(); ++i)
    printed << QStringLiteral("%1:%2|%3|%4").arg(days[i], f039[QStringLiteral("mem_CNT_02")].value(i),
                                                f039[QStringLiteral("mem_CNT_05")].value(i), f039[QStringLiteral("mem_CNT_06")].value(i));
  EXPECT_EQ(printed, byDay);

  // The FMPP report of the month's registry: the rows with a sum, as
  // "row:sum|visits outside a case", those of the registry's rows.
  const TPrintedTexts fmpp = RunReportCommand(main, "Отчет|Сведения о медицинской помощи (Форма Ф-МПП)|АПП", [](QDialog* d) {
    for (const char* name : {"mEdYrMnBeg", "mEdYrMnEnd"})
      if (auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(name))) e->setText(QStringLiteral("2024.03"));
  }, shown);
  EXPECT_EQ(shown, custom);
  QStringList sums;
  const QStringList rows = fmpp.value(QStringLiteral("mem_STR_NMB"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QString sum = fmpp[QStringLiteral("mem_CNT_07")].value(i).remove(u' ');
    if (sum != QLatin1String("0.00")) sums << rows[i] + ':' + sum + '|' + fmpp[QStringLiteral("mem_CNT_11")].value(i);
  }
  EXPECT_EQ(sums, (QStringList{"27:" + RegistrySumAndCount("PRFMD_ID = 97"), "33:" + RegistrySumAndCount("PRFMD_ID = 112"), "41:" + RegistrySumAndCount("1 = 1")}));
}

#include "CheckListBox.h"
#include "ModalDriver.h"
#include "OssidAccEdt.h"
#include "UframeChLstBox.h"
#include <QTest>

// The accounts of the month made with "Добавить" of the registry window's
// accounts, one per insurer on the editor's insurer tab, every service type
// and registry kind ticked: each takes its insurer's billed rows, so the
// accounts hold every billed row but the one without a policy, with the
// registry's sums.
TEST_F(ClinicMonthTest, StatisticianMakesTheAccountsInTheAccountEditor) {
  EnterTheMonth();
  StatisticianCalculatesTheRegistry(false);
  RegisterRegistryForms();
  TClinicMainWindow main(DbPath(), DtMdObj());
  TfrmReestr* window = main.Open<TfrmReestr>("Реестр|Реестр оказанных медицинских услуг");
  ASSERT_NE(window, nullptr);
  TDtMdReestr* dm = window->DtMdReestr();
  ASSERT_TRUE(dm->IBqryOssidHd()->Locate(QStringLiteral("OSSIDHD_ID"), int(cHdMonth)));
  ASSERT_TRUE(dm->IBqryOssidHdItm()->Locate(QStringLiteral("OSSIDHDITM_ID"), int(cHdItm)));
  dm->IBqryTpPaySm()->First();
  MsgRecorder boxes;
  const QStringList insurers = Rows("SELECT DISTINCT C.INSC_CDE FROM REESTR R JOIN INSCOMP C ON C.INSC_CD = R.INSC_CD ORDER BY 1");
  ASSERT_EQ(insurers, (QStringList{"72001", "72002"}));
  int no = 0;
  for (const QString& insurer : insurers) {
    SCOPED_TRACE(insurer.toStdString());
    bool accepted = false;
    OnModal<TfrmOssidAccEdt>([&](TfrmOssidAccEdt* f) {
      TCheckListBox* uslTp = f->frameChLstBoxUslTp->chLstBox;
      for (int i = 0; i < uslTp->Count(); ++i) uslTp->SetChecked(i, true);
      f->RefreshActiveTab();
      const int i = f->cmbBxInsCmp->findText(insurer, Qt::MatchContains);
      ASSERT_GE(i, 0);
      f->cmbBxInsCmp->setCurrentIndex(i);
      f->InsCmpChanged();
      for (int k = 0; k < f->chLstBxOssidTp->Count(); ++k) f->chLstBxOssidTp->SetChecked(k, true);
      EXPECT_GT(f->chLstBxOssidTp->Count(), 0);
      f->dtTmPckOssidAccDt->setDate(QDate(2024, 4, 1));
      QTest::keyClicks(f->edOssidAccNmb, QString::number(++no));
      f->RunClick([&] { f->OkClick(); });
      accepted = f->result() == QDialog::Accepted;
      if (f->isVisible()) f->reject();
    });
    window->UpdateActions();
    window->Action(QStringLiteral("actOssidAccIns"))->trigger();
    EXPECT_TRUE(accepted) << boxes.Texts().join(" | ").toStdString();
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
  // Each account holds its insurer's billed rows with their sum.
  EXPECT_EQ(Rows("SELECT C.INSC_CDE, A.OSSIDACC_NMB, A.OSSIDACC_DT, CAST(A.OSSIDACC_SM AS NUMERIC(18, 2)), "
                 "(SELECT COUNT(*) FROM REESTR R WHERE R.OSSIDACC_ID = A.OSSIDACC_ID AND R.PRSSL_CLOSED = 1) FROM OSSIDACCOUNT A "
                 "JOIN INSCOMP C ON C.INSC_CD = A.INSC_CD ORDER BY 1"),
            (QStringList{QStringLiteral("72001,1,01.04.2024,") + RegistrySumAndCount("PRSSL_CLOSED = 1 AND INSC_CD = "
                                                                                     "(SELECT INSC_CD FROM INSCOMP WHERE INSC_CDE = '72001')").replace('|', ','),
                         QStringLiteral("72002,2,01.04.2024,") + RegistrySumAndCount("PRSSL_CLOSED = 1 AND INSC_CD = "
                                                                                     "(SELECT INSC_CD FROM INSCOMP WHERE INSC_CDE = '72002')").replace('|', ',')}));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 1 AND PRSSL_CLOSED = 1 AND OSSIDACC_ID IS NULL"), "1");
}
