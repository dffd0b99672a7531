/*
 * Turns one diagnosis of a visit service into find and insert SQL and fills it from an XML node,
 * with -1 standing for an id that is not set. The owner id must hold the service's key before
 * either statement is built, since both bind it. The list selects the keys of one service's
 * diagnoses.
 */
#include "UnVisitDS.h"

#include "ConvText.h"
#include "Exceptions.h"
#include "VarUtils.h"

namespace {
// Stores an unset id as NULL, which is what the IS NULL branch of the find looks for later.
QVariant visDsIdParam(int v) { return v == -1 ? VarNull() : QVariant(v); }
}  // namespace

int TVisDS::GetNewId() { return GenNewId(QStringLiteral("GEN_VISDS_ID")); }

void TVisDS::Clear() {
  TObjModel::Clear();
  FDschCd = -1;
  FDstpCd = -1;
  FDsunCd.clear();
  FEpmrId = -1;
}

void TVisDS::GetFindSql(QString& sql) {
  FSqlParams = {{QStringLiteral("VISUSL_ID"), FOwnerId}, {QStringLiteral("DSUN_CD"), FDsunCd}};
  sql = QStringLiteral("SELECT VISDS_ID FROM VISITDS WHERE (VISUSL_ID = :VISUSL_ID) AND (DSUN_CD = :DSUN_CD) AND ");
  // Equality with NULL is not true in SQL, so an unset record needs its own condition, and its
  // parameter is left out to match the text.
  if (FEpmrId == -1) {
    sql += QStringLiteral("(EPMR_ID IS NULL)");
  } else {
    sql += QStringLiteral("(EPMR_ID = :EPMR_ID)");
    FSqlParams.emplace_back(QStringLiteral("EPMR_ID"), FEpmrId);
  }
}

void TVisDS::GetInsertSql(QString& sql) {
  sql = ParamInsertSql(QStringLiteral("VISITDS"), {{QStringLiteral("VISDS_ID"), FId},
                                                   {QStringLiteral("VISUSL_ID"), FOwnerId},
                                                   {QStringLiteral("DSUN_CD"), FDsunCd},
                                                   {QStringLiteral("DSCH_CD"), visDsIdParam(FDschCd)},
                                                   {QStringLiteral("DSTP_CD"), visDsIdParam(FDstpCd)},
                                                   {QStringLiteral("EPMR_ID"), visDsIdParam(FEpmrId)}});
}

bool TVisDS::LoadFromXml(TXmlNode* node) {
  // Tags missing from the node keep the cleared values; FEpmrId has no tag here and stays -1 until
  // it is set separately.
  Clear();
  try {
    XmlForEachChild(node, [this](const QString& name, const QString& text) {
      if (name == QLatin1String("DSUN_CD")) FDsunCd = text;
      else if (name == QLatin1String("DSTP_ID")) FDstpCd = static_cast<qint16>(ConvInt(text));
      else if (name == QLatin1String("DSCH_ID")) FDschCd = static_cast<qint16>(ConvInt(text));
    });
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

TVisDSLst::TVisDSLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TVisDS>, dtMdObj) {
  FXmlListName = QStringLiteral("VisDSLst");
  FXmlItemName = QStringLiteral("VisDSObj");
}

bool TVisDSLst::FillList() {
  return FillListFromSql(QStringLiteral("SELECT VISDS_ID FROM VISITDS WHERE VISUSL_ID = %1").arg(FOwnerId), true);
}
