// "Отмена" of the service's long work, one row per place: pressed at the
// 2nd statement the GUI thread runs under it, or during that statement held
// 30 s in the engine. The run ends within 1 s, by its failure path, and
// nothing it wrote stays.
#include "DMServiceDLL.h"
#include "Exceptions.h"
#include "LongWorkCancel.h"
#include "MsgRecorder.h"
#include "ServiceRows.h"
#include "SubstTest.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

struct TPlace {
  const char* Name;
  // Sets the place's rows up, runs it, and gives what it leaves as a text.
  std::function<void(SubstTest&)> Setup;
  std::function<void(TServiceIntfObj&)> Run;
  std::function<QString(SubstTest&)> Left;
};

struct TRow {
  const TPlace* Place;
  TCancelHow How;
};

}  // namespace

class LongWorkCancel : public SubstTest, public ::testing::WithParamInterface<TRow> {
public:
  QString ColumnOf(const QString& table, const QString& column, const QString& key) { return Column(table, column, key); }
  TIBDatabase* Database() { return Db(); }
  void InMarch() { March(); }
  TReportPrm& Params() { return Prm; }
};

namespace {

// The care-profile substitution (a bulk run of the data module).
const TPlace cCareProfile{
    "CareProfile",
    [](SubstTest& t) {
      auto& f = static_cast<LongWorkCancel&>(t);
      CareProfileRows(f.Database());
      f.InMarch();
      f.Params().MdSpcId = 7;
    },
    [](TServiceIntfObj& obj) { obj.SetVisPrfMd(); },
    [](SubstTest& t) {
      return static_cast<LongWorkCancel&>(t).ColumnOf(QStringLiteral("VISITUSL"), QStringLiteral("PRFMD_ID"),
                                                      QStringLiteral("VISUSL_ID"));
    }};

}  // namespace

TEST_P(LongWorkCancel, MidWayLeavesNothing) {
  const TPlace& place = *GetParam().Place;
  place.Setup(*this);
  const QString before = place.Left(*this);
  MsgRecorder boxes;
  {
    TLongWorkCancel cancel(GetParam().How);
    place.Run(*Obj);
    ASSERT_TRUE(cancel.Pressed()) << "statements under the panel: " << cancel.Statements();
    EXPECT_LT(cancel.MsSinceCancel(), 1000);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(place.Left(*this), before);
  EXPECT_EQ(boxes.Texts(), QStringList{ECancelled::Text()}) << boxes.Texts().join('|').toStdString();
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
}

INSTANTIATE_TEST_SUITE_P(Service, LongWorkCancel,
                         ::testing::Values(TRow{&cCareProfile, TCancelHow::AtStatement},
                                           TRow{&cCareProfile, TCancelHow::InEngine}),
                         [](const auto& info) {
                           return std::string(info.param.Place->Name) + "_" + CancelHowName(info.param.How);
                         });
