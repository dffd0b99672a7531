#pragma once
// A TAppProcObj on a fresh fixture database, a recorder of the boxes it
// shows, and helpers that read a filled list.
#include "AppProcObj.h"
#include "AppType.h"
#include "DbFixture.h"
#include "MsgRecorder.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QStringList>
#include <memory>

class AppProcTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    Obj = std::make_unique<TAppProcObj>(DtMdObj());
  }
  void TearDown() override {
    Obj.reset();
    DbTest::TearDown();
  }
  static QStringList Texts(const TStringList& list) {
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) out << list.Strings(i);
    return out;
  }
  // The value of the item's TObjVar or TCdVar as text.
  static QString ValueText(const TStringList& list, int i) {
    if (auto* v = dynamic_cast<TObjVar*>(list.Objects(i))) return VarToStr(v->Value);
    if (auto* v = dynamic_cast<TCdVar*>(list.Objects(i))) return VarToStr(v->Value);
    return QStringLiteral("?");
  }
  static QStringList Values(const TStringList& list) {
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) out << ValueText(list, i);
    return out;
  }
  std::unique_ptr<TAppProcObj> Obj;
  MsgRecorder Msgs;
};

// A list that frees its objects when the test ends.
struct TOwnedList : TStringList {
  TOwnedList() : TStringList(true) {}
};
