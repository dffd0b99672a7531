#pragma once
// Output of prepared pages: PDF (text kept as text), pictures per page,
// XLSX (one sheet, cells from the objects' grid), ODT (editable text) and
// the printer. Each export raises ERepError naming the file when it fails.
#include "RepPages.h"
#include <QStringList>

class QPrinter;

// Pages fromPage..toPage (1-based; 0 = all) as one document, written whole.
void RepExportPdf(const TRepPreparedPages& pages, const QString& fileName, int fromPage = 0, int toPage = 0);
// One picture per page ("PNG" or "JPEG"): a single page to fileName itself,
// several to "<name>_<n>.<ext>"; returns the files written.
QStringList RepExportImages(const TRepPreparedPages& pages, const QString& fileName, const char* format,
                            double dpi = 150);
void RepExportXlsx(const TRepPreparedPages& pages, const QString& fileName);
void RepExportOdt(const TRepPreparedPages& pages, const QString& fileName);
// Prints pages fromPage..toPage (1-based; 0 = all) on a printer set up by the
// caller; a printer with an output file name gives RepExportPdf of that file.
void RepPrint(const TRepPreparedPages& pages, QPrinter& printer, int fromPage = 0, int toPage = 0);
