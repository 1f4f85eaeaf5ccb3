// Writes a results log exported as CSV, and beside it the values the log holds, for
// csv_reads_back.py to read with Python's csv module. It runs in the locale its caller
// gives (a decimal-comma one), as the program would.

#include "FakePlatform.h"

#include "document/Program.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

void Press(document::Program& p, float x, float y, int button = 1) { p.Gestures.Picture2_MouseDown(button, 0, x, y); }

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s out.csv values.txt\n", argv[0]);
        return 2;
    }
    std::setlocale(LC_ALL, "");
    fake::MainWindow ui(fake::FixedLocale(",", "."));
    document::Program program(ui.controls);
    program.InitialiseMainWindow();
    auto& m = program.Module;
    ui.loader.files["/plans/a,\"b\".png"] = std::make_shared<fake::SizedPicture>(3000, 2000);
    ui.CommonDialog1.chosenPaths.push_back("/plans/a,\"b\".png");
    program.Document.mnuFileOpen_Click();

    m.Command3_Click();
    Press(program, 17, 23);
    ui.InputBox.answers.push_back("4.37 m");
    Press(program, 1234, 567);
    ui.MsgBox.answers.push_back(platform::MessageBox::Cancel);
    m.Command4_Click();
    Press(program, 3.5f, 7.25f);
    Press(program, 1999, 1333);
    ui.MsgBox.answers.push_back(platform::MessageBox::Ok);
    m.Command4_Click();
    Press(program, 11, 13);
    ui.InputBox.answers.push_back("2,75");
    Press(program, 701, 1901);
    m.Command2_Click();
    Press(program, 100, 3);
    Press(program, 7, 9);
    Press(program, 31, 277);
    m.Command8_Click();
    for (const auto& [x, y] : {std::pair{10.f, 10.f}, {40.f, 300.f}, {260.f, 310.f}, {290.f, 12.f}})
        Press(program, x, y);
    Press(program, 290, 12, 2);

    ui.saveDialog.answers.push_back("export.csv");
    program.mnuExportResults_Click();
    std::ofstream(argv[1], std::ios::binary) << ui.files.files["export.csv"];

    // One line a row: the tool, then each number the row holds, exactly (in C's form,
    // which the reader takes whatever the locale).
    std::setlocale(LC_NUMERIC, "C");
    std::FILE* values = std::fopen(argv[2], "w");
    for (std::size_t i = 0; i < program.Log.Size(); ++i) {
        const measure::Measurement& r = program.Log.At(i).Result;
        std::fprintf(values, "%s|%a", measure::ToolName(r.Kind), r.Value);
        const std::optional<float> extras[] = {r.Area, r.Perimeter, r.ClosingLength, r.WettedPerimeter,
                                               r.WettedHydraulicRadius};
        std::fprintf(values, "|%a", r.Depth ? *r.Depth : 0.0);
        for (const auto& extra : extras)
            std::fprintf(values, "|%a", extra ? double(*extra) : 0.0);
        std::fprintf(values, "|%a|%a\n", double(float(measure::UnitsPerPicturePixel(r))), double(r.Zoom));
    }
    std::fclose(values);
    return program.Log.Size() == 5 ? 0 : 1;
}
