/*
 * Zeroes the three contract values and sets the scale to 100/100.
 */
#include "UnCntrctPrm.h"

TCntrctPrm gCntrctPrm;

void TCntrctPrm::Init() {
  Value1 = Value2 = Value3 = 0;
  ScaleNum = ScaleDen = 100;
}
