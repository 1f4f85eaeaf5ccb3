#pragma once
// The results log: every accepted scale and every reported result, as rows in the order
// they happened, kept across pictures until the user clears them. A row is the engine's
// record with its number, time and picture. The log is a model for a table and the source
// of the CSV export: each row's CSV line is written once, when the row is added, so that
// an export of a long log costs little more than writing its bytes.

#include "measure/Measurement.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace measure {

enum class LogColumn {
    Number,
    Time,
    Picture,
    Tool,
    Value,
    Unit,
    Depth,
    Area,
    Perimeter,
    ClosingLength,
    WettedPerimeter,
    WettedHydraulicRadius,
    UnitsPerPicturePixel,
    Zoom,
    Points,
};
inline constexpr int kLogColumnCount = 15;

// The column titles, in the table's header and the CSV's first line.
const std::array<const char*, kLogColumnCount>& LogColumnTitles();

// The name of a tool in the log.
const char* ToolName(MeasurementKind kind);

class ResultsLog {
public:
    struct Row {
        std::uint64_t Number = 0;
        std::array<char, 20> Time{}; // "YYYY-MM-DD hh:mm:ss", local time
        std::shared_ptr<const std::string> Picture;
        Measurement Result;
        std::string CsvLine; // with its line end
    };

    // clock: the time a row is stamped with (the real clock unless a test sets one).
    explicit ResultsLog(std::function<std::time_t()> clock = nullptr);

    // Called after rows were added at the end, and after the log was emptied.
    std::function<void(std::size_t first, std::size_t count)> RowsAdded;
    std::function<void()> Cleared;

    void Add(const Measurement& result, std::shared_ptr<const std::string> picture);
    void Clear();
    std::size_t Size() const { return rows.size(); }
    const Row& At(std::size_t index) const { return rows[index]; }

    // A cell as the table on screen shows it, with the user's decimal separator.
    std::string Cell(std::size_t row, LogColumn column, const std::string& decimalSeparator) const;
    // The header and the given rows as tab-separated lines, for a spreadsheet to paste.
    std::string TabSeparated(const std::vector<std::size_t>& rowIndices, const std::string& decimalSeparator) const;
    // The whole log as RFC 4180 CSV in UTF-8: "." as the decimal point, CRLF line ends,
    // the header first.
    std::string Csv() const;

private:
    std::function<std::time_t()> clock;
    std::vector<Row> rows;
    std::uint64_t nextNumber = 1;
};

// The shortest text that reads back as the same 32-bit (or 64-bit) value, "." as the
// decimal point.
std::string ShortestText(float value);
std::string ShortestText(double value);

} // namespace measure
