/*
 * Zeroes the system block first, then sets its non-zero defaults.
 */
#include "UnSysPrm.h"

#include <cstring>

TSysPrm gSysPrm;

void TSysPrm::Init() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  ScaleNum = ScaleDen = 100;
  SysPrmKnd = 2;
}
