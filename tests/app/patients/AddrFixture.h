#pragma once
// The fixture of the address entry tests: the patient fixture with a small
// address classifier and the address service on the test's connection.
//
// Regions 72 Тюменская обл (1001) and 66 Свердловская обл (2001); in 72 the
// districts 001 Ишимский р-н (1002) and 002 Заводоуковский р-н (1003); the
// towns Тюмень (1004, under the region, status "2"), Ишим (1005, district
// 001, status "1"), Старый (1006, retired), Заводоуковск (1009, status "0");
// the settlements Каменка (1007, district 001 without a town) and Мысовка
// (1008, in Ишим); in 66 the town Екатеринбург (2002, status "2"). Streets:
// Садовая (3001), Ленина (3005) and the retired Мира (3006) in Ишим, the
// retired Садовый пер (3002) in Тюмень, Новосадовая (3003) in Каменка and
// Садовая (3004) in Екатеринбург.
#include "DMPers.h"
#include "DMQry.h"
#include "PersFixture.h"

#include <QStringList>
#include <functional>

class AddrTest : public PersTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Runs click; in the pick list it opens, notes the codes offered and the
  // code the list stood on, and chooses the row of code (Cancel when code is
  // empty).
  struct TPicked {
    QStringList Offered;
    QString At;
  };
  static TPicked Pick(const std::function<void()>& click, const QString& code);

  std::unique_ptr<TDtMdQry> Qry;
};
