// "Отмена" of the block DBF load, in both layouts (without and with block Z):
// pressed at a statement the GUI thread runs under the load's panel (in the
// check pass, or in the write pass once a record and the look-ups' staff set
// are written), or during that statement held 30 s in the engine. The load ends within
// 1 s by its failure path: false, no line of the file's errors, nothing of
// the file stays, the text once, the write transaction ended.
#include "DMLoadDBFToFDBExt.h"
#include "Exceptions.h"
#include "LoadDbfFixture.h"
#include "LongWorkCancel.h"
#include "MsgRecorder.h"

#include <QCoreApplication>

namespace {

struct TRow {
  bool LayoutZ;
  // The statement under the panel the Cancel comes at: the 2nd (a look-up of
  // the check pass), or the 2nd patient's INSERT INTO PERSON of the write pass.
  int At;
  TCancelHow How;
};

class LoadDbfCancel : public LoadDbfTest, public ::testing::WithParamInterface<TRow> {
protected:
  // Three patients, each with a case (layout B) or three Z rows of patients
  // only (layout A).
  bool LoadThree(QStringList& lines) {
    std::vector<TBlockRow> rows;
    const char* names[] = {"Иванов", "Петров", "Сидоров"};
    for (int i = 1; i <= 3; ++i) {
      TBlockRow r = GetParam().LayoutZ ? TBlockRow{{"BLOCK_CD", "Z"}, {"IDCASE", i}, {"CODE_MO", "000005"},
                                                   {"IM", "Иван"}, {"OT", "Иванович"}, {"W", 1},
                                                   {"DR", QDate(1980, 6, 15)}, {"SMO", "39001"},
                                                   {"NPOLIS", QString::number(1000 + i)}, {"USL_OK", 3},
                                                   {"DATE_1", QDate(2024, 3, 1)}, {"DATE_2", QDate(2024, 3, 3)}}
                                       : BaseS(QString::number(i));
      r["FAM"] = QString::fromUtf8(names[i - 1]);
      rows.push_back(r);
    }
    if (!GetParam().LayoutZ) {
      TDtMdLoadDBFToFDB loader(nullptr, DtMdObj());
      ReadFile(loader, rows);
      return loader.LoadDataSet(loader.cdsDBF, false, lines, false, false, false);
    }
    TDtMdLoadDBFToFDBExt loader(nullptr, DtMdObj());
    TClientDataSet file;
    ReadFileInto(&file, rows, false);
    return loader.LoadDataSet(&file, false, lines, false, true);
  }
};

}  // namespace

TEST_P(LoadDbfCancel, MidWayLeavesNothing) {
  const QString left = "SELECT (SELECT COUNT(*) FROM PERSON) || '/' || (SELECT COUNT(*) FROM PERSINS) || '/' || "
                       "(SELECT COUNT(*) FROM PERSCURS) || '/' || (SELECT COUNT(*) FROM MEDPERSSET) FROM RDB$DATABASE";
  QStringList lines;
  MsgRecorder boxes;
  {
    TLongWorkCancel cancel(GetParam().How, GetParam().At);
    EXPECT_FALSE(LoadThree(lines));
    ASSERT_TRUE(cancel.Pressed()) << "statements under the panel: " << cancel.Statements();
    EXPECT_LT(cancel.MsSinceCancel(), 1000);
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(lines.isEmpty()) << lines.join('|').toStdString();
  EXPECT_EQ(Value(left).toString(), "0/0/0/0");
  EXPECT_EQ(boxes.Texts(), QStringList{ECancelled::Text()}) << boxes.Texts().join('|').toStdString();
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  // Without a Cancel the same file loads.
  lines.clear();
  EXPECT_TRUE(LoadThree(lines)) << lines.join('|').toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSON").toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Service, LoadDbfCancel,
                         ::testing::Values(TRow{false, 2, TCancelHow::AtStatement}, TRow{false, 2, TCancelHow::InEngine},
                                           TRow{false, 44, TCancelHow::AtStatement}, TRow{false, 44, TCancelHow::InEngine},
                                           TRow{true, 2, TCancelHow::AtStatement}, TRow{true, 2, TCancelHow::InEngine},
                                           TRow{true, 16, TCancelHow::AtStatement}, TRow{true, 16, TCancelHow::InEngine}),
                         [](const auto& info) {
                           return std::string(info.param.LayoutZ ? "BlockDbfZ_" : "BlockDbf_") +
                                  (info.param.At == 2 ? "Check_" : "Write_") + CancelHowName(info.param.How);
                         });
