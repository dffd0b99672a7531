#pragma once
// The builder reports of the user-report library run through their
// operations with the templates of the Report folder: generated patients
// and visits, the rows the report read, its variables and prepared pages.
#include "BrindleTest.h"

#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

class BrindleReportTest : public BrindleTest {
protected:
  void SetUp() override {
    BrindleTest::SetUp();
    Prm.IsShowPrmDlg = true;
    Prm.IsShowColumnHeader = true;
  }
  // A patient with one name record from 2000 on.
  static QStringList Person(int cd, const char* birth, const char* surname, const char* sex,
                            const QString& more = QString()) {
    return {QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE%1) VALUES (%2, '%3', 0, 0%4)")
                .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more.section(QLatin1Char('='), 0, 0))
                .arg(cd)
                .arg(QLatin1String(birth))
                .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more.section(QLatin1Char('='), 1)),
            QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                           "PRS_DT_UPDATE) VALUES (%1, %1, '%2', 'Имя', 'Отчество', '%3', '01.01.2000')")
                .arg(cd)
                .arg(QString::fromUtf8(surname), QString::fromUtf8(sex))};
  }
  // A visit with one service and its main diagnosis (and its character).
  static QStringList Visit(int id, int prs, const char* dt, const char* ds, int set = 1, const char* dsch = "NULL") {
    return {QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (%1, %2, '%3', %4)")
                .arg(id)
                .arg(prs)
                .arg(QLatin1String(dt))
                .arg(set),
            QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, TPP_CD) VALUES (%1, %1, 1)").arg(id),
            QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (%1, %1, "
                           "%2, '%3', 1, %4)")
                .arg(id)
                .arg(prs)
                .arg(QLatin1String(ds), QLatin1String(dsch))};
  }
  // The operation run with the template of the Report folder; its rows.
  const TRepRecordedLink* Run(int slot, const char* templ, bool expected = true) {
    Rec.Clear();
    Shown.clear();
    Errors.Messages.clear();
    Prm.RepFileName.Set(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/" + templ);
    EXPECT_EQ(Obj->RunSlot(slot), expected) << Errors.Messages.join('\n').toStdString();
    return Rec.Link("frxDBDSSel");
  }
  static QVariantList Col(const TRepRecordedLink* link, const char* field) {
    QVariantList out;
    if (!link) return out;
    const int i = int(link->Fields.indexOf(QLatin1String(field)));
    for (const QVariantList& row : link->Rows) out << (i >= 0 ? row[i] : QVariant());
    return out;
  }
  static QStringList Texts(const TRepRecordedLink* link, const char* field) {
    QStringList out;
    for (const QVariant& v : Col(link, field)) out << (v.isNull() ? QString() : v.toString());
    return out;
  }
  // The rows of the link, the texts of the fields joined by "|", one a line.
  static std::string Rows(const TRepRecordedLink* link, std::initializer_list<const char*> fields) {
    std::vector<QStringList> cols;
    for (const char* f : fields) cols.push_back(Texts(link, f));
    QStringList out;
    for (int r = 0; link && r < int(link->Rows.size()); ++r) {
      QStringList v;
      for (const QStringList& c : cols) v << c[r];
      out << v.join('|');
    }
    return out.join('\n').toStdString();
  }
  QString Var(const char* name) const { return Rec.VariableAnswer(name).toString(); }
  // Every text of the prepared pages of the last show.
  QString PageText() const {
    QStringList all;
    if (!Shown.empty())
      for (const QStringList& t : Shown.back().Texts) all << t;
    return all.join('\n');
  }
};

