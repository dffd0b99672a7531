/*
 * Looks a symbology name up in a table, has libzint render the text into a bitmap in memory and
 * copies that pixel by pixel into a QImage.
 */
#include "RepBarcode.h"
#include "RepExpr.h"
#include <zint.h>
#include <memory>

namespace {

int Symbology(const QString& type) {
  static const struct { const char* Name; int Code; } kinds[] = {
    {"Code128", BARCODE_CODE128}, {"Code39", BARCODE_CODE39}, {"EAN13", BARCODE_EANX},
    {"QRCode", BARCODE_QRCODE}, {"PDF417", BARCODE_PDF417}, {"DataMatrix", BARCODE_DATAMATRIX},
  };
  if (type.isEmpty()) return BARCODE_CODE128;
  for (const auto& k : kinds)
    if (type.compare(QLatin1String(k.Name), Qt::CaseInsensitive) == 0) return k.Code;
  throw ERepError(QStringLiteral("Неизвестный вид штрихкода \"%1\"").arg(type));
}

}  // namespace

QImage RepBarcodeImage(const QString& type, const QString& data) {
  if (data.isEmpty()) return QImage();
  // The deleter frees the symbol on every way out, including a throw from Symbology or from the
  // check below.
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
  s->symbology = Symbology(type);
  s->input_mode = UNICODE_MODE;
  s->scale = 2;
  const QByteArray utf8 = data.toUtf8();
  const int rc = ZBarcode_Encode_and_Buffer(s.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                            int(utf8.size()), 0);
  // Codes below ZINT_ERROR are warnings: the bitmap exists and is used.
  if (rc >= ZINT_ERROR || !s->bitmap)
    throw ERepError(QStringLiteral("Штрихкод %1 \"%2\" не построен: %3")
                        .arg(type, data, QString::fromUtf8(s->errtxt)));
  // The bitmap holds three bytes a pixel with no padding between rows, so px simply runs on: at
  // 100 pixels a row, the second row starts at byte 300.
  QImage img(s->bitmap_width, s->bitmap_height, QImage::Format_RGB32);
  const unsigned char* px = s->bitmap;
  for (int y = 0; y < s->bitmap_height; ++y)
    for (int x = 0; x < s->bitmap_width; ++x, px += 3) img.setPixel(x, y, qRgb(px[0], px[1], px[2]));
  return img;
}
