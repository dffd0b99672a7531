/*
 * Builds the fixed option list in memory, in the list's constructor and without any query; the
 * list is created as the owner of its entries.
 */
#include "UnMedExamOption.h"

TMdExmOptn::TMdExmOptn(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TMdExmOptn::Clear(); }

void TMdExmOptn::Clear() {
  TObjModel::Clear();
  FCode = 255;
  FName.clear();
}

TMdExmOptnLst::TMdExmOptnLst() : TObjModelLst(true, &ObjModelCreate<TMdExmOptn>, nullptr) {
  SetXmlListName(QStringLiteral("MdExmOptnLst"));
  SetXmlItemName(QStringLiteral("MdExmOptnObj"));
  const std::pair<quint8, const char*> options[] = {{1, "Первичный"}, {2, "Периодический"}};
  for (const auto& [code, name] : options) {
    auto* optn = new TMdExmOptn();
    optn->SetCode(code);
    // The literals are narrow strings with Cyrillic text, hence the explicit UTF-8 conversion.
    optn->SetName(QString::fromUtf8(name));
    Add(optn);
  }
}
