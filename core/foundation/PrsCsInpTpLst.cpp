/*
 * Fills a static list on first use with codes counted up from 0, so an item's code equals its
 * index and a name is found without a search.
 */
#include "PrsCsInpTpLst.h"

#include "AppType.h"
#include "VarUtils.h"

const TStringList& PrsCsInpTpLst() {
  static TStringList list(true);
  if (list.Count() == 0) {
    const char* const names[] = {"По направлению", "Доставлен по скорой", "Обратился самостоятельно",
                                 "Перевод из другой МО", "Перевод внутри МО из другого профиля"};
    int code = 0;
    for (const char* name : names) list.AddObject(QString::fromUtf8(name), new TObjVar(code++));
  }
  return list;
}

QString PrsCsInpTpName(const QVariant& code) {
  // Text that is no whole number also reads as 0 and so gives the first name.
  const int index = VarToIntDef(code, 0);
  const TStringList& list = PrsCsInpTpLst();
  return index < 0 || index >= list.Count() ? QString() : list.Strings(index);
}
