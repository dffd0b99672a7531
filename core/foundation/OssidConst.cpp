/*
 * Builds two fixed lists of texts with integer codes, each created on the first call of its
 * accessor and handed out as const. Both are filled by FillCoded and searched from the front by
 * IndexOfCode, which compares the code held in an item's object, not its position.
 */
#include "OssidConst.h"

#include "AppType.h"

#include <initializer_list>
#include <utility>

namespace {

using TCodedText = std::pair<const char*, int>;

void FillCoded(TStringList& lst, std::initializer_list<TCodedText> items) {
  for (const auto& [text, code] : items) lst.AddObject(QString::fromUtf8(text), new TObjVar(code));
}

// Index of the first item whose TObjVar code is not Null and equals code.
int IndexOfCode(const TStringList& lst, int code) {
  const QVariant wanted(code);
  return lst.IndexOfObject([&wanted](const TObject* obj) {
    const auto* v = dynamic_cast<const TObjVar*>(obj);
    return v && !VarIsNull(v->Value) && VarSame(v->Value, wanted);
  });
}

}  // namespace

TOssidFmt::TOssidFmt() {
  FillCoded(Lst, {{"Д.1 ОМС", 0},
                  {"Д.2 ОМС высокие технологии", 8},
                  {"Д.3 ОМС диспансеризация и медосмотры", 4},
                  {"Д.4 ОМС ЗНО", 5},
                  {"ДМС", 1},
                  {"ОМС льготное зубопротезирование", 2}});
}

// Codes do not follow positions here: code 8 is at index 1, code 1 at index 4. GetName takes the
// index, so a code has to pass through here first.
int TOssidFmt::GetIndex(int code) const { return IndexOfCode(Lst, code); }

QString TOssidFmt::GetName(int index) const { return Lst.Strings(index); }

TOssidAccTp::TOssidAccTp() {
  FillCoded(Lst, {{"Первичный", 0}, {"Корректирующий", 1}, {"Дополнительный", 2}, {"Резервный", 3}});
}

QString TOssidAccTp::GetName(int code) const {
  const int i = IndexOfCode(Lst, code);
  return i < 0 ? QString() : Lst.Strings(i);
}

// Makes new TObjVar objects because Lst frees its own; sharing them would let two owners delete
// one object.
void TOssidAccTp::FillStrings(TStringList& strings) const {
  for (int i = 0; i < Lst.Count(); ++i)
    strings.AddObject(Lst.Strings(i), new TObjVar(static_cast<const TObjVar*>(Lst.Objects(i))->Value));
}

const TOssidFmt& OssidFmt() {
  static const TOssidFmt instance;
  return instance;
}

const TOssidAccTp& OssidAccTp() {
  static const TOssidAccTp instance;
  return instance;
}
