#pragma once
// The input of a fuzz target as text: UTF-8 bytes to a QString.
#include <QString>
#include <cstddef>
#include <cstdint>

inline QString FuzzText(const uint8_t* data, size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}
