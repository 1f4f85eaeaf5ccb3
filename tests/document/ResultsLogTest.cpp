// The results log as the program keeps it: what each tool's result puts in its row, what
// adds no row, the unit read from the scale's answer, the Measure menu's export and clear,
// and the CSV form a program reads back.

#include "DocumentFixture.h"

#include "measure/NumberText.h"

#include <cmath>
#include <tuple>

using measure::LogColumn;
using platform::MessageBox;

namespace {

// Every test starts with a pasted picture, and the helpers read cells with a point as the decimal
// separator, the form the stored values and the CSV use.
class ResultsLogTest : public DocumentFixture {
protected:
    // A 400 x 300 picture is pasted before each test, so each row's Picture cell reads "Pasted
    // file" unless a test opens a named file.
    ResultsLogTest() { Paste(std::make_shared<fake::SizedPicture>(400, 300)); }

    // The third argument of log.Cell is the decimal separator written into numeric cells: "."
    // gives the stored form, and "," gives the form for a user whose separator is a comma.
    std::string Cell(std::size_t row, LogColumn column) const { return log.Cell(row, column, "."); }
    std::string LastCell(LogColumn column) const { return Cell(log.Size() - 1, column); }
};

// Expected text of one row's tool, value, unit and points cells, compared in order against rows 0
// to 5.
struct Row {
    const char* tool;
    const char* value;
    const char* unit;
    const char* points;
};

} // namespace

TEST_F(ResultsLogTest, EachToolsResultIsOneRowWithItsStoredValueUnitAndPicturePoints)
{
    Calibrate("4 m"); // 0.04 m a pixel
    // Cancel on the 2D/3D question picks the plain 2D distance: 30 by 40 pixels is 50 pixels, and
    // 50 times 0.04 gives 2 m.
    ui.MsgBox.answers.push_back(MessageBox::Cancel);
    m.Command4_Click(); // 2D
    Press(0, 0);
    Press(30, 40);
    // Ok picks 3D: the 100-pixel run is 4 m, and the depth answer 3 makes sqrt(16 + 9) = 5.
    ui.MsgBox.answers.push_back(MessageBox::Ok);
    m.Command4_Click(); // 3D
    Press(0, 0);
    ui.InputBox.answers.push_back("3");
    Press(0, 100);
    // Angle with its vertex at the second press, (0, 0), between arms along x and y, hence 90.
    m.Command2_Click();
    Press(100, 0);
    Press(0, 0);
    Press(0, 100);
    // Curve length over 50 + 50 = 100 pixels, which is 4 m; the right press at (99, 99) ends the
    // curve and is not among its points.
    m.Command6_Click();
    Press(0, 0);
    Press(0, 50);
    Press(50, 50);
    Press(99, 99, 2);
    // Area of the triangle (0,0), (100,0), (100,100): 5000 square pixels times 0.04² gives 8,
    // stored as the float 7.9999995; the closing right press adds no point.
    m.Command7_Click();
    Press(0, 0);
    Press(100, 0);
    Press(100, 100);
    Press(100, 100, 2);

    const Row rows[] = {
        {"Scale", "4", "m", "10.00 10.00;110.00 10.00"},
        {"Distance 2D", "2", "m", "0.00 0.00;30.00 40.00"},
        {"Distance 3D", "5", "m", "0.00 0.00;0.00 100.00"},
        {"Angle", "90", "°", "100.00 0.00;0.00 0.00;0.00 100.00"},
        {"Curve length", "4", "m", "0.00 0.00;0.00 50.00;50.00 50.00"},
        {"Area", "7.9999995", "m²", "0.00 0.00;100.00 0.00;100.00 100.00"},
    };
    // Six rows: the scale itself is logged first, then one row for each tool result.
    ASSERT_EQ(log.Size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].tool);
        // Row numbers count from 1, in the order the rows were added.
        EXPECT_EQ(Cell(i, LogColumn::Number), std::to_string(i + 1));
        EXPECT_EQ(Cell(i, LogColumn::Tool), rows[i].tool);
        EXPECT_EQ(Cell(i, LogColumn::Value), rows[i].value);
        EXPECT_EQ(Cell(i, LogColumn::Unit), rows[i].unit);
        EXPECT_EQ(Cell(i, LogColumn::Points), rows[i].points);
        EXPECT_EQ(Cell(i, LogColumn::Picture), "Pasted file");
        EXPECT_EQ(Cell(i, LogColumn::Zoom), "1");
        EXPECT_EQ(Cell(i, LogColumn::UnitsPerPicturePixel), "0.04");
        EXPECT_EQ(Cell(i, LogColumn::Time), "2026-11-30 00:53:20") << "the row's time, in local time";
    }
    EXPECT_EQ(Cell(2, LogColumn::Depth), "3");
    EXPECT_EQ(Cell(1, LogColumn::Depth), "") << "a cell with no meaning for the row stays empty";
    EXPECT_EQ(Cell(5, LogColumn::Area), "7.9999995") << "the stored float, not the box's 8";
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, "The total surface area is: 8");
    EXPECT_EQ(Cell(4, LogColumn::Perimeter), "");
    EXPECT_EQ(ui.MsgBox.shown[1].prompt, "The distance is: 2") << "the boxes say what they always said";
}

TEST_F(ResultsLogTest, TheHydraulicRadiusRowTellsTheWettedPerimeterApartFromTheClosingLine)
{
    Calibrate("50"); // 0.5 a pixel, no unit
    m.Command8_Click();
    Press(0, 0);
    Press(100, 0);
    Press(100, 100);
    // The right press at the last point closes the trace; the area is the triangle's 5000 square
    // pixels times 0.5², which is 1250.
    Press(100, 100, 2);

    ASSERT_EQ(ui.MsgBox.shown.size(), 1u);
    EXPECT_EQ(ui.MsgBox.shown[0].prompt,
              "The area is: 1250   The perimeter is: 170.711   The hydraulic radius is: 7.322");
    ASSERT_EQ(log.Size(), 2u);
    const measure::Measurement& hr = log.At(1).Result;
    EXPECT_EQ(hr.Kind, measure::MeasurementKind::HydraulicRadius);
    EXPECT_EQ(hr.Area, 1250.0f);
    // The closing line runs from (100, 100) back to (0, 0): 100·√2 pixels times 0.5 is 70.711,
    // which added to the 100 of wetted length gives the perimeter 170.711.
    EXPECT_EQ(hr.ClosingLength, float(std::sqrt(2.0) * 50));
    EXPECT_EQ(hr.WettedPerimeter, 100.0f);
    // The wetted radius divides by the wetted length alone: 1250 / 100 = 12.5, whereas the radius
    // in the box is 1250 / 170.711 = 7.322.
    EXPECT_EQ(hr.WettedHydraulicRadius, 12.5f);
    // The Value cell holds the shortest text of the stored radius, not the box's three-decimal
    // form.
    EXPECT_EQ(LastCell(LogColumn::Value), measure::ShortestText(m.State.LastHydraulicRadius));
    // "50" has no text after its digits, so the unit is empty.
    EXPECT_EQ(LastCell(LogColumn::Unit), "");
    EXPECT_EQ(LastCell(LogColumn::WettedHydraulicRadius), "12.5");
    EXPECT_EQ(LastCell(LogColumn::Points), "0.00 0.00;100.00 0.00;100.00 100.00;100.00 100.00")
        << "the right press ends the closing line, so it is a point of the measurement";

    // A trace with no wetted length has no wetted radius.
    m.Command8_Click();
    Press(5, 5);
    // One left press followed by a right press leaves no wetted segment, yet the row is still
    // added.
    Press(50, 50, 2);
    ASSERT_EQ(log.Size(), 3u);
    EXPECT_EQ(LastCell(LogColumn::WettedPerimeter), "0");
    EXPECT_EQ(LastCell(LogColumn::WettedHydraulicRadius), "");
}

TEST_F(ResultsLogTest, ARefusedScaleAFailedAngleAndAResultNotShownAddNoRow)
{
    // A zero answer is refused.
    Calibrate("0");
    EXPECT_EQ(log.Size(), 0u) << "a refused scale";
    Calibrate("4 mm");
    ASSERT_EQ(log.Size(), 1u);
    m.Command2_Click();
    Press(0, 0);
    Press(50, 0);
    Press(100, 0); // a straight angle cannot be computed
    EXPECT_EQ(log.Size(), 1u) << "a failed angle";
    ui.MsgBox.answers.push_back(MessageBox::Ok);
    m.Command4_Click();
    Press(0, 0);
    // No depth answer is queued for the input box here, so the 3D distance has no depth and is
    // dropped.
    Press(10, 0); // the depth question cancelled
    EXPECT_EQ(log.Size(), 1u) << "a 3D distance without a depth";
    ui.MsgBox.answers.push_back(MessageBox::Ok);
    m.Command4_Click();
    Press(0, 0);
    // 1e39 is past the largest float, so the distance cannot be shown and is not logged.
    ui.InputBox.answers.push_back("1e39");
    Press(10, 0);
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, "The distance is too large to be shown");
    EXPECT_EQ(log.Size(), 1u) << "a result too large to be shown";
}

TEST_F(ResultsLogTest, TheUnitIsTheTextAfterTheAnswersLastDigitAndStaysUntilTheNextScale)
{
    // Each pair is a scale answer and the unit read from it: the text after the last digit,
    // trimmed, so "2 m2x" gives "x" and " 3 ft " gives "ft".
    const std::pair<const char*, const char*> answers[] = {
        {"25 m", "m"}, {"12.5mm", "mm"}, {"1,5 m", "m"}, {"25", ""}, {" 3 ft ", "ft"}, {"2 m2x", "x"},
    };
    for (const auto& [answer, unit] : answers) {
        SCOPED_TRACE(answer);
        Calibrate(answer);
        EXPECT_EQ(m.State.ScaleUnit, unit);
        EXPECT_EQ(LastCell(LogColumn::Unit), unit);
    }
    // "1,5" is still read as 1: the number is read as it always was.
    Calibrate("1,5 m");
    EXPECT_EQ(LastCell(LogColumn::Value), "1");
    // 1 over the 100-pixel scale line gives 0.01 a pixel.
    EXPECT_EQ(m.State.UnitsPerPixel, 0.01f);

    // Across a zoom and another picture the unit stays; the picture's name changes.
    ui.zoomItems[7].enabled = true;
    doc.mnuZoom_Click(7);
    Paste(std::make_shared<fake::SizedPicture>(200, 200));
    Calibrate("2 km");
    Paste(std::make_shared<fake::SizedPicture>(200, 200)); // the scale goes, the unit stays
    // The unit set by "2 km" survives the second paste, though its scale does not.
    EXPECT_EQ(m.State.ScaleUnit, "km");
}

TEST_F(ResultsLogTest, TheLogKeepsItsRowsAcrossPicturesAndNamesEachRowsPicture)
{
    // The fake loader serves this path; the space in the name shows that the Picture cell keeps
    // the name as it is.
    ui.loader.files["/plans/site A.png"] = std::make_shared<fake::SizedPicture>(300, 300);
    Calibrate("4 m");
    ui.CommonDialog1.chosenPaths.push_back("/plans/site A.png");
    doc.mnuFileOpen_Click();
    Calibrate("8 m");
    // Closing leaves both rows in the log.
    output.mnuFileClose_Click();
    ASSERT_EQ(log.Size(), 2u);
    EXPECT_EQ(Cell(0, LogColumn::Picture), "Pasted file");
    EXPECT_EQ(Cell(1, LogColumn::Picture), "site A.png") << "the file name without its folder";
}

TEST_F(ResultsLogTest, ExportWritesTheWholeLogAsCsvWhereTheUserChoseAndRemembersTheFolder)
{
    // A picture name with a comma and quotes, so the CSV must wrap the cell in quotes and double
    // each inner quote.
    ui.loader.files["/plans/a,\"b\".png"] = std::make_shared<fake::SizedPicture>(300, 300);
    ui.CommonDialog1.chosenPaths.push_back("/plans/a,\"b\".png");
    doc.mnuFileOpen_Click();
    Calibrate("4 m");

    // No save path is queued, so the dialog counts as cancelled and no file is written.
    program.mnuExportResults_Click(); // cancelled
    ASSERT_EQ(ui.saveDialog.asked.size(), 1u);
    EXPECT_EQ(ui.saveDialog.asked[0].title, "Export Results");
    EXPECT_EQ(ui.saveDialog.asked[0].filter, "CSV files (*.csv)|*.csv");
    // With no earlier export, the start is results.csv in the open picture's folder.
    EXPECT_EQ(ui.saveDialog.asked[0].start, "/plans/results.csv") << "the picture's folder at first";
    EXPECT_TRUE(ui.files.files.empty());

    ui.saveDialog.answers.push_back("/out/log.csv");
    program.mnuExportResults_Click();
    ASSERT_EQ(ui.files.files.count("/out/log.csv"), 1u);
    const std::string& csv = ui.files.files["/out/log.csv"];
    // The header names all fifteen columns, and every line ends in CRLF; the cells that have no
    // meaning for a Scale row stay empty between their commas.
    EXPECT_EQ(csv, "#,Time,Picture,Tool,Value,Unit,Depth,Area,Perimeter,Closing length,Wetted perimeter,"
                   "R (wetted),Units per picture pixel,Zoom,Points\r\n"
                   "1,2026-11-30 00:53:20,\"a,\"\"b\"\".png\",Scale,4,m,,,,,,,0.04,1,10.00 10.00;110.00 10.00\r\n");

    program.mnuExportResults_Click();
    EXPECT_EQ(ui.saveDialog.asked.back().start, "/out/results.csv") << "the folder of the last export";

    ui.saveDialog.answers.push_back("/ro/log.csv");
    // The fake file store fails this path with the given reason, and the box quotes that reason
    // after the path.
    ui.files.failures["/ro/log.csv"] = "Permission denied";
    program.mnuExportResults_Click();
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, "The results could not be exported to /ro/log.csv: Permission denied");
    EXPECT_EQ(ui.MsgBox.shown.back().title, "Export Results");
}

TEST_F(ResultsLogTest, ClearAsksFirstAndOkEmptiesTheLog)
{
    Calibrate("4 m");
    ui.MsgBox.answers.push_back(MessageBox::Cancel);
    // Cancel keeps the row.
    program.mnuClearResults_Click();
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, "Remove every row from the results log?");
    EXPECT_EQ(ui.MsgBox.shown.back().title, "Clear Results");
    EXPECT_EQ(ui.MsgBox.shown.back().buttons, MessageBox::Buttons::OkCancel);
    EXPECT_EQ(log.Size(), 1u);
    // No answer is queued for this second click, and the log is expected to empty.
    program.mnuClearResults_Click();
    EXPECT_EQ(log.Size(), 0u);
    Calibrate("4 m");
    EXPECT_EQ(Cell(0, LogColumn::Number), "1") << "numbering starts again";
}

TEST_F(ResultsLogTest, TheTableOnScreenAndTheCopiedRowsUseTheUsersDecimalSeparator)
{
    Calibrate("2.5 m");
    // With "," as the separator, 2.5 reads "2,5", and every point coordinate uses a comma too.
    EXPECT_EQ(log.Cell(0, LogColumn::Value, ","), "2,5");
    EXPECT_EQ(log.Cell(0, LogColumn::Points, ","), "10,00 10,00;110,00 10,00");
    EXPECT_EQ(log.Cell(0, LogColumn::Time, ","), "2026-11-30 00:53:20") << "text columns stay as they are";
    // Copies only the listed rows, here row 0, as a header line and tab-separated rows that end in
    // LF rather than the CSV's CRLF.
    const std::string copied = log.TabSeparated({0}, ",");
    EXPECT_EQ(copied.substr(0, copied.find('\n')),
              "#\tTime\tPicture\tTool\tValue\tUnit\tDepth\tArea\tPerimeter\tClosing length\tWetted perimeter\t"
              "R (wetted)\tUnits per picture pixel\tZoom\tPoints");
    // Units per picture pixel: 2.5 over 100 pixels is 0.025, shown as "0,025".
    EXPECT_EQ(copied.substr(copied.find('\n') + 1),
              "1\t2026-11-30 00:53:20\tPasted file\tScale\t2,5\tm\t\t\t\t\t\t\t0,025\t1\t10,00 10,00;110,00 10,00\n");
}
