// TAppProcObj: registry account questions.
#include "AppProcObj.h"

#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"

// Counts the distinct PRS_CD values among the REESTR rows of the listed accounts with PRSSL_CLOSED
// = 1; a bad id list or failed statement returns false with the text in FLastErrMsg.
bool TAppProcObj::GetOssidAccPrsCnt(const QString& accIds, int& count) {
  count = 0;
  try {
    OpenQuery(QStringLiteral("SELECT COUNT(DISTINCT PRS_CD) FROM REESTR WHERE (OSSIDACC_ID IN (%1)) AND (PRSSL_CLOSED = 1)")
                  .arg(CsvToIdList(accIds)));
    count = FQuery->Field(0)->AsInteger();
    FQuery->Close();
    return true;
  } catch (const Exception& e) {
    FQuery->Close();
    FLastErrMsg = e.Message();
    return false;
  }
}
