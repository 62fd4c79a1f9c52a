# Reads every .CSV file of a folder with python3's csv module (not our code) and prints what it
# finds, one fact per line, for the export tests to compare with the store:
#   FILE header=<NAME>,<NAME>,...  count=<records>
#   FILE/<record>/<NAME>=<value>     (line breaks inside a value shown as \n)
import csv
import os
import sys

folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    if not name.upper().endswith(".CSV"):
        continue
    with open(os.path.join(folder, name), newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f, strict=True))
    header, records = rows[0], rows[1:]
    print(f"{name} header={','.join(header)} count={len(records)}")
    for index, record in enumerate(records):
        if len(record) != len(header):
            print(f"{name}/{index} width={len(record)}")
        for field, value in zip(header, record):
            value = value.replace("\r", "\\r").replace("\n", "\\n")
            print(f"{name}/{index}/{field}={value}")
