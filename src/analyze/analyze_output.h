#pragma once
// ztmca-analyze's three outputs: one JSON object per file per line, one CSV table over all files
// (a row per ROI with a file column), and plain text.
#include <ostream>

#include "analyze/analyzed_file.h"

namespace ztmca {

void WriteJsonLine(const AnalyzedFile& file, std::ostream& out);
void WriteCsvHeader(std::ostream& out);
void WriteCsvRows(const AnalyzedFile& file, std::ostream& out);
void WriteText(const AnalyzedFile& file, std::ostream& out);

}  // namespace ztmca
