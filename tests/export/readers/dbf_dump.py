# Reads every .DBF file of a folder with the python3 "dbf" package (not our code) and prints what
# it finds, one fact per line, for the export tests to compare with the store:
#   FILE codepage=<name> count=<records>
#   FILE field=<NAME> <type> <width>
#   FILE/<record>/<NAME>=<value>     (dates as YYYY-MM-DD, an empty date as <empty>)
import os
import sys

import dbf

folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    if not name.upper().endswith(".DBF"):
        continue
    table = dbf.Table(os.path.join(folder, name))
    table.open(dbf.READ_ONLY)
    print(f"{name} codepage={table.codepage.name} count={len(table)}")
    for field in table.field_names:
        info = table.field_info(field)
        print(f"{name} field={field.upper()} {chr(info.field_type)} {info.length}")
    for index, record in enumerate(table):
        for field in table.field_names:
            value = record[field]
            if chr(table.field_info(field).field_type) == "D":
                value = "<empty>" if value is None else value.isoformat()
            print(f"{name}/{index}/{field.upper()}={value}")
    table.close()
