#pragma once
// The fixture of the district tests: the address fixture with two districts
// of the institution (5 and 6, valid from 01.01.2000, ages 0..150), one of
// another institution (7), a district doctor (code "101"), house lists and
// four patients attached to district 5 since 01.01.2020:
//
//   district 5: Ишим, ул. Ленина houses 3 and 7 корп. 2;
//   district 6: Ишим, ул. Садовая houses 10 and 12.
//   300 Алексеев: lives at Садовая 10 (district 6), registered at Ленина 7 корп. 2;
//   301 Борисов: lives at Садовая 99 (no district), registered at Ленина 7;
//   302 Васильев: lives at a typed address (no classifier id);
//   303 Григорьев: lives and is registered at Ленина 3 (district 5).
#include "AddrFixture.h"

#include <memory>

class TDtMdUch;

class UchTest : public AddrTest {
protected:
  void SetUp() override;
  void TearDown() override;

  static constexpr int cAlekseev = 300, cBorisov = 301, cVasiliev = 302, cGrigoriev = 303;

  // The id of the house row of the district at the street with that key.
  int HouseId(int uchCd, int strtId, const QString& hsKey) const;

  std::unique_ptr<TDtMdUch> Uch;
};
