// Measures the identification of a protocol of 2,000 patients (the query
// file's maximum), a third answered 200, a third 202 (another surname) and a
// third 206 (another insurer): the load with the automatic code update and
// the refresh that finds the answered patients, then the group substitution
// of the 202 and 206 rows, beside one plain UPDATE PERSON per patient.
// Each round starts from the same database state.
// Usage: bench_prsident [patients [rounds [reference script]]]
#include "BenchDb.h"
#include "BenchStat.h"
#include "CodePage.h"
#include "DMObj.h"
#include "DMPrsIdent.h"
#include "DMXML.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <vector>

namespace {
double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void Exec(TDtMdObj& obj, const QString& sql) {
  obj.IBTrWrite()->StartTransaction();
  if (!obj.ExecSql(sql)) std::printf("%s\n", qPrintable(obj.LastErrMsg()));
  obj.IBTrWrite()->Commit();
}

// Patients 1..n, each with a name record and a 72001 policy № = code.
void Fill(TDtMdObj& obj, int n) {
  // The protocol refers to these rows: 72005 is the insurer of the 206 answers, and policy type 3
  // is the VPOLIS of every query and answer.
  for (const char* sql :
       {"INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (1, '72001', 'СМО Первая', '72')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (2, '72005', 'СМО Вторая', '72')",
        "INSERT INTO POLICYTP (PLCYTP_ID, PLCYTP_NAME) VALUES (3, 'Единого образца')"})
    Exec(obj, QString::fromUtf8(sql));
  obj.IBTrWrite()->StartTransaction();
  for (int i = 1; i <= n; ++i) {
    obj.RunShared(QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM) "
                                 "VALUES (:I, DATEADD(CAST(:I AS INTEGER) DAY TO DATE '1950-01-01'), 0)"),
                  {{QStringLiteral("I"), i}, {QStringLiteral("I"), i}}, true)
        ->Close();
    // The date 01.01.2000 is also the limit in Reset, which deletes the name records later than
    // it. With a later date here, Reset would delete these records too.
    obj.RunShared(QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                                 "PRS_DT_UPDATE) VALUES (:I, :FAM, 'Имя', 'Отчество', 'М', '01.01.2000')"),
                  {{QStringLiteral("I"), i}, {QStringLiteral("FAM"), QStringLiteral("Фамилия%1").arg(i)}}, true)
        ->Close();
    obj.RunShared(QStringLiteral("INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, "
                                 "PRSINS_DT_BEG) VALUES (:I, 1, 1, 3, :NMB, '01.01.2015')"),
                  {{QStringLiteral("I"), i}, {QStringLiteral("NMB"), QString::number(i)}}, true)
        ->Close();
  }
  obj.IBTrWrite()->Commit();
}

// Gives the same birthday as the DATEADD in Fill: patient 1 has 1950-01-02 in both.
QString Date(int i) { return QDate(1950, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd")); }

void WriteProtocol(const QString& path, int n) {
  QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1251\"?><SM_LIST>");
  for (int i = 1; i <= n; ++i) {
    // Of 2,000 patients 666 get 200, 667 get 202 and 667 get 206, so at most 1,334 rows can be
    // substituted.
    const int kind = i % 3;  // 0: 200, 1: 202, 2: 206
    s += QStringLiteral("<SM><ID_PAC>%1</ID_PAC><FAM>Фамилия%1</FAM><IM>Имя</IM><OT>Отчество</OT><DR>%2</DR><W>1</W>"
                        "<DATA_USL>2023-01-10</DATA_USL><VPOLIS>3</VPOLIS><NPOLIS>%1</NPOLIS><SMO>72001</SMO>")
             .arg(i)
             .arg(Date(i));
    // A 202 answer changes the surname, a 206 answer the policy number and the insurer; the other
    // personal data repeat the query. Patient 5 gets policy 900005, insurer 72005, EXTNR T5 and
    // code 206. The first arg call fills %1 and %2 in one pass, and the later calls go on from %3.
    s += QStringLiteral("<SMA><FAM>%1</FAM><IM>Имя</IM><OT>Отчество</OT><W>1</W><DR>%2</DR><DBEG>2023-06-01</DBEG>"
                        "<VPOLIS>3</VPOLIS><NPOLIS>%3</NPOLIS><SMO>%4</SMO><EXTNR>T%5</EXTNR><CODEREM>%6</CODEREM>"
                        "<REM>Код %6</REM></SMA></SM>")
             .arg(kind == 1 ? QStringLiteral("Другая%1").arg(i) : QStringLiteral("Фамилия%1").arg(i), Date(i))
             .arg(kind == 2 ? 900000 + i : i)
             .arg(kind == 2 ? QStringLiteral("72005") : QStringLiteral("72001"))
             .arg(i)
             .arg(kind == 0 ? 200 : kind == 1 ? 202 : 206);
  }
  s += QStringLiteral("</SM_LIST>");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  // The bytes have to be in the encoding that the XML header names.
  f.write(ToCp1251(s));
}

// Back to the state before a round.
void Reset(TDtMdObj& obj) {
  Exec(obj, QStringLiteral("UPDATE PERSON SET PRS_ID_TFOMS = NULL, PRS_IDNT_ERR_CD = NULL"));
  Exec(obj, QStringLiteral("DELETE FROM PERSHIST WHERE PRS_DT_UPDATE > '01.01.2000'"));
  // Fill gives out policies of insurer 1 alone, so those of insurer 2 stem from the 206 answers of
  // a round.
  Exec(obj, QStringLiteral("DELETE FROM PERSINS WHERE INSC_CD = 2"));
  Exec(obj, QStringLiteral("UPDATE PERSINS SET PRSINS_DT_END = NULL"));
  Exec(obj, QStringLiteral("DELETE FROM LOGCHANGE"));
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // With at least three patients each of the three answer codes occurs.
  const int n = argc > 1 ? std::max(3, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
  const int rounds = BenchRounds(argc, argv, 2, 3);
  TBenchDatabase bench;
  if (!bench.Open(argc > 3 ? 2 : 1, argc > 3 ? argv + 2 : argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  Fill(obj, n);
  GlbVarGet(&obj);
  gGlbVar->TppCdOms = 1;
  gGlbVar->RgnCdMain = QStringLiteral("72");
  SetMsgHandler([](TMsgKind, const QString&, const QString& text) {
    std::printf("message: %s\n", qPrintable(text));
    return true;
  });
  const QString file = bench.Dir.filePath(QStringLiteral("SM720001T72_2301N_PROT.XML"));
  WriteProtocol(file, n);

  std::vector<double> loads, substs, directs;
  int substituted = 0;
  for (int round = 0; round < rounds; ++round) {
    // The reset runs before the clock starts and is not counted. The modules below are built anew,
    // so no round sees the rows loaded by the one before.
    Reset(obj);
    TDtMdXML xml;
    xml.CreatePrsIdentQryDS();
    xml.CreatePrsIdentAnswDS();
    TDtMdPrsIdent ident(nullptr, &obj);
    TDataSet* q = xml.clDSPrsIdentQry;
    TDataSet* a = xml.clDSPrsIdentAnsw;
    QStringList errs, log;
    QElapsedTimer t;
    t.start();
    if (!xml.LoadPrsIdentXml(file, xml.clDSPrsIdentQry, errs, 0, xml.clDSPrsIdentAnsw)) {
      std::printf("load failed: %s\n", qPrintable(xml.LastError()));
      return 1;
    }
    for (q->First(); !q->Eof(); q->Next()) ident.UpdatePrsIdntCodes(q, a, log);
    // The second pass starts once the codes of all rows are handled. The loops move q alone while
    // the search takes a, so the current row of a has to follow q.
    for (q->First(); !q->Eof(); q->Next()) {
      // Declared inside the loop, so it starts null for each row and a patient found earlier
      // cannot stand in for this one.
      QVariant prsCd;
      ident.FindPrsByAnswer(a, prsCd);
      if (!prsCd.isNull() && !q->FieldByName(QStringLiteral("ERR_CD_SET"))->IsNull()) xml.ClearPrsIdentErr();
    }
    loads.push_back(Ms(t));
    t.start();
    ident.SetGroupMode(true);
    ident.SetCreatePolicyForAll(true);
    substituted = 0;
    for (q->First(); !q->Eof(); q->Next()) {
      const QString codes = q->FieldByName(QStringLiteral("ERR_CD_SET"))->AsString();
      if (!codes.contains(QLatin1String("202")) && !codes.contains(QLatin1String("206"))) continue;
      // The policy is touched only after the name record succeeded. A row where either step fails
      // is not counted, and its error is not cleared here.
      if (ident.UpdatePrsHist(q, a, log) && ident.UpdatePrsPolicy(q, a, log)) {
        QVariant prsCd;
        // The search is repeated because the substitution changed the patient's data; the row
        // counts only when the answer now finds the patient.
        ident.FindPrsByAnswer(a, prsCd);
        if (!prsCd.isNull()) {
          ++substituted;
          xml.ClearPrsIdentErr();
        }
        xml.clDSPrsIdentQryAfterScroll(q);
      }
    }
    substs.push_back(Ms(t));
    // The direct way: one bound UPDATE PERSON per patient in one transaction.
    t.start();
    obj.IBTrWrite()->StartTransaction();
    for (int i = 1; i <= n; ++i)
      obj.RunShared(QStringLiteral("UPDATE PERSON SET PRS_ID_TFOMS = :T, PRS_IDNT_ERR_CD = :C WHERE PRS_CD = :P"),
                    {{QStringLiteral("T"), QStringLiteral("T%1").arg(i)}, {QStringLiteral("C"), 200}, {QStringLiteral("P"), i}},
                    true)
          ->Close();
    // The commit is part of the measured time.
    obj.IBTrWrite()->Commit();
    directs.push_back(Ms(t));
  }
  const double load = Median(loads), subst = Median(substs), direct = Median(directs);
  std::printf("%d patients, %d substituted, median of %d rounds\n", n, substituted, rounds);
  std::printf("%-44s %9.1f ms  %6.2f ms/row  %6.1fx direct\n", "load, code update and refresh", load, load / n,
              load / direct);
  // The time per row divides by all patients, not by the substituted ones: 1,000 ms for 2,000
  // patients prints 0.50, even with 1,334 rows substituted.
  std::printf("%-44s %9.1f ms  %6.2f ms/row  %6.1fx direct\n", "group substitution (202 and 206)", subst,
              subst / n, subst / direct);
  std::printf("%-44s %9.1f ms  %6.2f ms/row\n", "direct: one UPDATE PERSON per patient", direct, direct / n);
  std::printf("together %.1f s (target under 30 s)\n", (load + subst) / 1000);
  GlbVarFree();
  return 0;
}
