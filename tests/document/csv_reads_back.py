#!/usr/bin/env python3
"""The exported CSV as another program reads it: Python's csv module, in a German
locale (decimal comma), where every number must still read back as the value the log
holds and a picture name with a comma and quotes must come back whole.

    csv_reads_back.py <csv_sample program>
"""
import csv
import locale
import os
import struct
import subprocess
import sys
import tempfile

HEADER = ["#", "Time", "Picture", "Tool", "Value", "Unit", "Depth", "Area", "Perimeter", "Closing length",
          "Wetted perimeter", "R (wetted)", "Units per picture pixel", "Zoom", "Points"]

NUMBER_COLUMNS = ["Value", "Depth", "Area", "Perimeter", "Closing length", "Wetted perimeter", "R (wetted)",
                  "Units per picture pixel", "Zoom"]


def main():
    sample = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        # A German locale of our own, so the test does not depend on the machine's list.
        locales = os.path.join(tmp, "locales")
        os.mkdir(locales)
        subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", os.path.join(locales, "de_DE.UTF-8")],
                       check=True, capture_output=True)
        env = dict(os.environ, LOCPATH=locales, LC_ALL="de_DE.UTF-8")
        probe = subprocess.run([sys.executable, "-c", "import locale; locale.setlocale(locale.LC_ALL, '');"
                                "print(locale.localeconv()['decimal_point'])"], env=env, capture_output=True,
                               text=True, check=True)
        assert probe.stdout.strip() == ",", "the locale made has no decimal comma: " + probe.stdout
        out, values = os.path.join(tmp, "out.csv"), os.path.join(tmp, "values.txt")
        subprocess.run([sample, out, values], env=env, check=True)

        os.environ.update(LOCPATH=locales)
        locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")
        with open(out, newline="", encoding="utf-8") as f:
            raw = f.read()
        assert raw.endswith("\r\n") and "\n" not in raw.replace("\r\n", ""), "RFC 4180 line ends"
        rows = list(csv.reader(raw.splitlines(keepends=True)))
        assert rows[0] == HEADER, rows[0]
        expected = [line.rstrip("\n").split("|") for line in open(values)]
        assert len(rows) - 1 == len(expected) == 5, (len(rows), len(expected))
        for row, want in zip(rows[1:], expected):
            assert len(row) == len(HEADER), row
            assert row[2] == 'a,"b".png', row[2]
            assert row[3] == want[0], (row[3], want[0])
            numbers = [row[4], row[6], row[7], row[8], row[9], row[10], row[11], row[12], row[13]]
            # A scale's length and a depth are typed numbers, held in 64 bits; every other
            # number is a stored 32-bit float, which its text must read back as.
            doubles = {0, 1} if row[3] == "Scale" else {1}
            for i, (text, bits) in enumerate(zip(numbers, want[1:])):
                value = float.fromhex(bits)
                if text == "":
                    assert value == 0, (row, text, bits)
                    continue
                assert "," not in text, "a decimal comma in a file for programs: " + text
                read = float(text) if i in doubles else struct.unpack("f", struct.pack("f", float(text)))[0]
                assert read == value, (row[3], NUMBER_COLUMNS[i], text, value)
        units = [r[5] for r in rows[1:]]
        assert units == ["m", "m", "m", "°", "m"], units
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
