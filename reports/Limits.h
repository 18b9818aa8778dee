#pragma once
// Caps of the report library: what a report template may hold.

#include <cstddef>

namespace ReportLimits {

// A template is a short text file; anything larger is not one of ours.
constexpr std::size_t TemplateBytes = 1 << 20;
// The workbook the XLSX writer makes in its scratch folder, read back whole.
constexpr std::size_t WorkbookBytes = std::size_t(1) << 30;
// libxlsxwriter crashes when an allocation fails while it makes a workbook
// and its sheet: this much is asked for before, where a shortage is told.
constexpr std::size_t WorkbookStartBytes = std::size_t(1) << 20;
constexpr int Columns = 64;
constexpr int RowsPerTable = 1000;
constexpr int Tables = 16;
constexpr int HeaderTexts = 32;
// Text pieces (literal runs and variable references) of one cell.
constexpr int PiecesPerCell = 64;
// Page sizes and offsets in millimetres; font sizes in points.
constexpr double PageMillimetres = 2000.0;
constexpr double FontPoints = 200.0;

} // namespace ReportLimits
