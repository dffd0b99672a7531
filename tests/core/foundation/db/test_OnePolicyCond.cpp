// The one-policy condition on a real database: of a patient's policies that
// match the condition it keeps the latest begun, of two begun the same day
// the higher key, whatever order they were written in.
#include "DTools2Sql.h"
#include "DbFixture.h"

#include <gtest/gtest.h>

namespace {

class OnePolicyCond : public DbSqlTest {};

TEST_F(OnePolicyCond, KeepsTheLatestBegunThenTheHigherKey) {
  const auto pol = [](int id, int prs, int tpp, const char* beg, const char* end) {
    return QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_DT_END) "
                          "VALUES (%1, %2, %3, 1, '%4', %5)")
        .arg(id)
        .arg(prs)
        .arg(tpp)
        .arg(QLatin1String(beg), end ? QStringLiteral("'%1'").arg(QLatin1String(end)) : QStringLiteral("NULL"));
  };
  ExecCommitted({// 1: a later begun policy after an older one.
                 pol(1, 1, 1, "01.01.2020", nullptr), pol(2, 1, 1, "01.01.2024", nullptr),
                 // 2: three of one day, the highest key written between the others.
                 pol(5, 2, 1, "01.01.2024", nullptr), pol(7, 2, 1, "01.01.2024", nullptr),
                 pol(6, 2, 1, "01.01.2024", nullptr),
                 // 3: the compulsory one older than a paid one.
                 pol(8, 3, 1, "01.01.2020", nullptr), pol(9, 3, 2, "01.01.2024", nullptr),
                 // 4: the latest one ended before the date, an older one open.
                 pol(10, 4, 1, "01.01.2020", nullptr), pol(11, 4, 1, "01.01.2024", "01.02.2024"),
                 // 5: a compulsory and a paid one of one day, the paid one of the higher key.
                 pol(12, 5, 1, "01.01.2024", nullptr), pol(13, 5, 2, "01.01.2024", nullptr)});
  const QString onDate = QStringLiteral(
      "(P1.PRSINS_DT_BEG <= '01.03.2024') AND ((P1.PRSINS_DT_END IS NULL) OR (P1.PRSINS_DT_END >= '01.03.2024'))");
  struct Case {
    const char* what;
    QString cond;
    const char* picks;  // "patient:policy" of every patient that has one
  };
  const Case cases[] = {
      {"any policy", "1 = 1", "1:2 2:7 3:9 4:11 5:13"},
      {"payment type", "P1.TPP_CD = 1", "1:2 2:7 3:8 4:11 5:12"},
      {"begun by a date", "P1.PRSINS_DT_BEG <= '01.06.2022'", "1:1 3:8 4:10"},
      {"valid on a date", onDate, "1:2 2:7 3:9 4:10 5:13"},
      {"payment type and validity", "(P1.TPP_CD = 2) AND " + onDate, "3:9 5:13"},
  };
  // "patient:policy" of every policy row the condition keeps.
  const auto picks = [this](const QString& cond) {
    q.SetSQL("SELECT I.PRS_CD, I.PRSINS_ID FROM PERSINS I WHERE " + cond + " ORDER BY I.PRS_CD, I.PRSINS_ID");
    QStringList out;
    for (q.ExecQuery(); !q.Eof(); q.Next()) out << q.Fields(0).AsString() + ':' + q.Fields(1).AsString();
    q.Close();
    return out.join(' ');
  };
  for (const Case& c : cases) EXPECT_EQ(picks(SqlOnePolicyCond("I", c.cond)), QLatin1String(c.picks)) << c.what;
  // The pick of a kind: of the latest begun the compulsory one first, then
  // the higher key; a patient whose latest is only paid keeps the paid one.
  const Case kindCases[] = {
      {"compulsory of the latest day", "1 = 1", "1:2 2:7 3:9 4:11 5:12"},
      {"compulsory, begun by a date", "P1.PRSINS_DT_BEG <= '01.06.2022'", "1:1 3:8 4:10"},
      {"compulsory, valid on a date", onDate, "1:2 2:7 3:9 4:10 5:12"},
  };
  for (const Case& c : kindCases)
    EXPECT_EQ(picks(SqlOnePolicyOfKindCond("I", c.cond, "P1.TPP_CD = 1")), QLatin1String(c.picks)) << c.what;
  EXPECT_EQ(SqlOnePolicyCond("Pi", "P1.TPP_CD = 1"),
            "(Pi.PRSINS_ID = (SELECT FIRST 1 P1.PRSINS_ID FROM PERSINS P1 WHERE (P1.PRS_CD = Pi.PRS_CD) AND "
            "(P1.TPP_CD = 1) ORDER BY P1.PRSINS_DT_BEG DESC, P1.PRSINS_ID DESC))");
}

}  // namespace
