#pragma once
// What the dialog tests share: the window drivers of ModalDriver.h (OnModal,
// TypeKey) and a small reference book in memory to look up.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "ClientDataSet.h"
#include "ModalDriver.h"


// A small reference book in memory: CD, NAME, ID.
inline void FillBook(TClientDataSet& t, const std::vector<std::tuple<QString, QString, int>>& rows) {
  t.FieldDefs.Add("CD", ftString, 10);
  t.FieldDefs.Add("NAME", ftString, 40);
  t.FieldDefs.Add("ID", ftInteger);
  t.CreateDataSet();
  for (const auto& [cd, name, id] : rows) {
    t.Append();
    t.FieldByName("CD")->SetAsString(cd);
    t.FieldByName("NAME")->SetAsString(name);
    t.FieldByName("ID")->SetAsInteger(id);
    t.Post();
  }
  t.First();
}
