// The visit tree of a case as the service library's exchange loads write
// it, through the library's own link of the data model: the case, its visit
// and the visit's services bound to the case, written once.
#include "DMObj.h"
#include "DbFixture.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnPersSluch.h"
#include "UnVisitDS.h"
#include "UnVisitMed.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
class ServiceVisitTreeTest : public DbTest {
protected:
  std::unique_ptr<TPrsSl> BuildCase() {
    auto sl = std::make_unique<TPrsSl>(DtMdObj());
    sl->SetDtBeg(QDate(2024, 3, 1));
    sl->SetDtEnd(QDate(2024, 3, 10));
    sl->SetLpuId(5);
    sl->SetUslCd(300);
    sl->SetTppCd(1);
    TVisMdLst* visits = sl->VisMdLst();
    auto* vis = static_cast<TVisMd*>(visits->GetItem(visits->AddNew(DtMdObj())));
    vis->SetVisDt(QDate(2024, 3, 10));
    vis->SetMdPrsSetId(44);
    vis->SetLpuId(5);
    auto* vu = static_cast<TVisUsl*>(vis->VisUslLst()->GetItem(vis->VisUslLst()->AddNew(DtMdObj())));
    vu->SetUslId(20);
    vu->SetUetQtty(0.5);
    auto* ds = static_cast<TVisDS*>(vu->DSLst()->GetItem(vu->DSLst()->AddNew(DtMdObj())));
    ds->SetDsunCd("J06.9");
    sl->SetPrsCd(900);  // the case's patient and its visits'
    return sl;
  }
};
}  // namespace

TEST_F(ServiceVisitTreeTest, CaseVisitsAndServicesWrittenOnceUnderTheCase) {
  TStringList log;
  DtMdObj()->IBTrWrite()->StartTransaction();
  for (int pass = 0; pass < 2; ++pass) {
    auto sl = BuildCase();
    ASSERT_TRUE(sl->Post(&log)) << sl->LastError().toStdString();
  }
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM PERSSLUCH").toInt(), 1);
  EXPECT_EQ(ValueCommitted("SELECT LIST(V.PRS_CD || ':' || U.USL_CD || ':' || (U.PRSSL_ID - S.PRSSL_ID) || ':' || "
                           "U.VISUSL_UET_QTTY || ':' || D.DSUN_CD) FROM VISITMED V JOIN VISITUSL U ON U.VISMD_CD = "
                           "V.VISMD_CD JOIN VISITDS D ON D.VISUSL_ID = U.VISUSL_ID CROSS JOIN PERSSLUCH S")
                .toString(),
            "900:20:0:0.50:J06.9");
}
