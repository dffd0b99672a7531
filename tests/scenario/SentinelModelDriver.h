#pragma once
// The entity classes' driver of the sentinel guard (SentinelModelDriver.cpp):
// one generic driver, a row per class (its stored row, its one edit).
#include "SentinelGuard.h"
#include "StoredEntity.h"

#include <memory>

class TObjModel;
class TDtMdObj;

struct TModelEntityRow {
  // The entity on its stored row of the fixture (key and parent set).
  std::function<std::unique_ptr<TObjModel>(TDtMdObj*)> Make;
  // A's one edit: a value distinct for each round.
  std::function<void(TObjModel*, int round)> Edit;
  TGuardRow Row;
  // Columns ("TABLE.COLUMN") the class writes with any change as the save's own mark.
  QStringList Stamps = {};
  // False for a class its editor fills without a load (the values set as shown).
  bool Load = true;
  // Further rows the save writes.
  std::vector<TGuardRow> More = {};
};

std::unique_ptr<TGuardedEditor> MakeModelDriver(TModelEntityRow row);

template <class T>
std::function<void(TObjModel*, int)> EntityEdit(std::function<void(T*, int)> set) {
  return [set](TObjModel* e, int round) { set(static_cast<T*>(e), round); };
}
