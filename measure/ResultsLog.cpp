/*
 * Builds the text of every log cell from a row's stored measurement and serves it three ways: as
 * CSV, with "." as the decimal point; as the on-screen cell with the user's separator; and as
 * tab-separated lines for pasting. All three start from PlainCell, so a column's content is
 * decided in one place, and the formats differ only in how they treat separators inside a cell.
 * Add stamps each row with a number and a local time, writes its CSV line once, and then fires
 * RowsAdded. Clear empties the rows, restarts numbering at 1 and fires Cleared.
 */
#include "measure/ResultsLog.h"

#include <charconv>
#include <chrono>

namespace measure {

namespace {

// Without a format, to_chars writes the shortest text that reads back as the same value of T, and
// 64 chars hold any float or double. The text has no terminator, so the returned ptr marks its
// end.
template <typename T>
std::string Shortest(T value)
{
    std::array<char, 64> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

// Fixed notation with two digits after the point, e.g. 3.14159 gives "3.14".
std::string TwoDecimals(double value)
{
    std::array<char, 64> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2).ptr;
    return std::string(text.data(), end);
}

// A result that does not carry this quantity gets an empty cell.
std::string OptionalText(const std::optional<float>& value) { return value ? Shortest(*value) : std::string(); }

// Time, Picture, Tool and Unit hold words; every other column, Points included, is numeric, so
// Cell may replace its "." with the user's separator.
bool IsNumberColumn(LogColumn column)
{
    return column != LogColumn::Time && column != LogColumn::Picture && column != LogColumn::Tool
           && column != LogColumn::Unit;
}

// A cell's text with "." as the decimal point.
std::string PlainCell(const ResultsLog::Row& row, LogColumn column)
{
    const Measurement& m = row.Result;
    switch (column) {
    case LogColumn::Number: return std::to_string(row.Number);
    // Time was written by strftime in Add and is null-terminated within its 20 chars.
    case LogColumn::Time: return std::string(row.Time.data());
    case LogColumn::Picture: return row.Picture ? *row.Picture : std::string();
    case LogColumn::Tool: return ToolName(m.Kind);
    // Other kinds are narrowed to float first, so 0.1 prints as "0.1" and not as the double
    // "0.10000000149011612".
    case LogColumn::Value:
        // A scale's value is the length as typed and read, not a stored float.
        return m.Kind == MeasurementKind::Scale ? Shortest(m.Value) : Shortest(float(m.Value));
    case LogColumn::Unit: return ValueUnit(m);
    case LogColumn::Depth: return m.Depth ? Shortest(*m.Depth) : std::string();
    case LogColumn::Area: return OptionalText(m.Area);
    case LogColumn::Perimeter: return OptionalText(m.Perimeter);
    case LogColumn::ClosingLength: return OptionalText(m.ClosingLength);
    case LogColumn::WettedPerimeter: return OptionalText(m.WettedPerimeter);
    case LogColumn::WettedHydraulicRadius: return OptionalText(m.WettedHydraulicRadius);
    case LogColumn::UnitsPerPicturePixel: return Shortest(float(UnitsPerPicturePixel(m)));
    case LogColumn::Zoom: return Shortest(m.Zoom);
    // Each point becomes "x y" with two decimals, and points are joined by ';', e.g. "10.00
    // 20.50;11.25 20.00".
    case LogColumn::Points: {
        std::string text;
        for (const MeasuredPoint& p : m.Points) {
            if (!text.empty())
                text += ';';
            text += TwoDecimals(p.pictureX);
            text += ' ';
            text += TwoDecimals(p.pictureY);
        }
        return text;
    }
    }
    // Reached only for a value outside the enum.
    return {};
}

// RFC 4180 quoting: a field holding a comma, quote, CR or LF is wrapped in quotes with its quotes
// doubled, so a"b,c becomes "a""b,c". Any other field is appended as it is.
void AppendCsvField(std::string& line, const std::string& field)
{
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        line += field;
        return;
    }
    line += '"';
    for (char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

// Add calls this once per row, so Csv only joins the stored lines; 160 is just the starting
// capacity.
std::string CsvLine(const ResultsLog::Row& row)
{
    std::string line;
    line.reserve(160);
    for (int column = 0; column < kLogColumnCount; ++column) {
        if (column)
            line += ',';
        AppendCsvField(line, PlainCell(row, LogColumn(column)));
    }
    line += "\r\n";
    return line;
}

// The clock used when the constructor is given none.
std::time_t SystemNow() { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); }

} // namespace

const std::array<const char*, kLogColumnCount>& LogColumnTitles()
{
    // The order must match LogColumn's enumerators, since each column's value indexes this array.
    static const std::array<const char*, kLogColumnCount> titles{"#",
                                                                 "Time",
                                                                 "Picture",
                                                                 "Tool",
                                                                 "Value",
                                                                 "Unit",
                                                                 "Depth",
                                                                 "Area",
                                                                 "Perimeter",
                                                                 "Closing length",
                                                                 "Wetted perimeter",
                                                                 "R (wetted)",
                                                                 "Units per picture pixel",
                                                                 "Zoom",
                                                                 "Points"};
    return titles;
}

const char* ToolName(MeasurementKind kind)
{
    switch (kind) {
    case MeasurementKind::Scale: return "Scale";
    case MeasurementKind::Distance2D: return "Distance 2D";
    case MeasurementKind::Distance3D: return "Distance 3D";
    case MeasurementKind::Angle: return "Angle";
    case MeasurementKind::CurveLength: return "Curve length";
    case MeasurementKind::Area: return "Area";
    case MeasurementKind::HydraulicRadius: return "Hydraulic radius";
    }
    // Reached only for a value outside the enum.
    return "";
}

std::string ShortestText(float value) { return Shortest(value); }
std::string ShortestText(double value) { return Shortest(value); }

// An empty function falls back to SystemNow, so clock() in Add always has a target.
ResultsLog::ResultsLog(std::function<std::time_t()> clock_) : clock(clock_ ? std::move(clock_) : SystemNow) {}

void ResultsLog::Add(const Measurement& result, std::shared_ptr<const std::string> picture)
{
    Row row;
    // Taken before the increment, so the first row after construction or Clear is numbered 1.
    row.Number = nextNumber++;
    const std::time_t now = clock();
    std::tm local{};
    localtime_r(&now, &local);
    // With a four-digit year the format gives 19 characters, which fill the 20-char Time together
    // with the terminator.
    std::strftime(row.Time.data(), row.Time.size(), "%Y-%m-%d %H:%M:%S", &local);
    row.Picture = std::move(picture);
    row.Result = result;
    // Built last, because the line reads the row's number, time and picture set above.
    row.CsvLine = CsvLine(row);
    rows.push_back(std::move(row));
    // The new row's index is size - 1 after push_back.
    if (RowsAdded)
        RowsAdded(rows.size() - 1, 1);
}

void ResultsLog::Clear()
{
    rows.clear();
    // shrink_to_fit also releases the memory of a long log.
    rows.shrink_to_fit();
    nextNumber = 1;
    if (Cleared)
        Cleared();
}

std::string ResultsLog::Cell(std::size_t row, LogColumn column, const std::string& decimalSeparator) const
{
    // rows[row] is not checked: row must be below Size().
    std::string text = PlainCell(rows[row], column);
    // The search resumes after the inserted separator, so a separator that contains '.' is not
    // replaced again; with "," the text "1.5;2.25" becomes "1,5;2,25".
    if (IsNumberColumn(column) && decimalSeparator != ".") {
        for (std::size_t at = text.find('.'); at != std::string::npos;
             at = text.find('.', at + decimalSeparator.size()))
            text.replace(at, 1, decimalSeparator);
    }
    return text;
}

std::string ResultsLog::TabSeparated(const std::vector<std::size_t>& rowIndices,
                                     const std::string& decimalSeparator) const
{
    // A tab or line end inside a cell would split it: a blank stands in for it.
    const auto append = [](std::string& text, std::string cell) {
        for (char& c : cell)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        text += cell;
    };
    std::string text;
    // The header is written even when rowIndices is empty.
    for (int column = 0; column < kLogColumnCount; ++column) {
        if (column)
            text += '\t';
        text += LogColumnTitles()[std::size_t(column)];
    }
    text += '\n';
    // Rows come out in the given order, and a repeated index repeats its row.
    for (std::size_t row : rowIndices) {
        for (int column = 0; column < kLogColumnCount; ++column) {
            if (column)
                text += '\t';
            // Goes through Cell rather than the stored CSV line, so the user's decimal separator
            // applies here.
            append(text, Cell(row, LogColumn(column), decimalSeparator));
        }
        text += '\n';
    }
    return text;
}

std::string ResultsLog::Csv() const
{
    std::string text;
    std::size_t size = 0;
    // The stored lines plus 256 for the header, so the text is allocated once.
    for (const Row& row : rows)
        size += row.CsvLine.size();
    text.reserve(size + 256);
    for (int column = 0; column < kLogColumnCount; ++column) {
        if (column)
            text += ',';
        AppendCsvField(text, LogColumnTitles()[std::size_t(column)]);
    }
    text += "\r\n";
    for (const Row& row : rows)
        text += row.CsvLine;
    return text;
}

} // namespace measure
