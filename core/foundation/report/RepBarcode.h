#pragma once
// Barcodes of report objects, drawn by libzint into a picture that the
// object's rectangle stretches. Symbologies by name: "Code128" (default),
// "Code39", "EAN13", "QRCode", "PDF417", "DataMatrix".
#include <QImage>
#include <QString>

// Raises ERepError naming the symbology and the reason when the data
// cannot be encoded; an empty text gives an empty picture.
QImage RepBarcodeImage(const QString& type, const QString& data);
