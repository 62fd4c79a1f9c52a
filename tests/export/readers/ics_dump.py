# Reads an iCalendar file with python3-icalendar (not our code), expands every RRULE with
# python3-dateutil's rrulestr over the given number of days from its first date, and prints what it
# finds, one fact per line, for the calendar tests to compare with the program's own repeat engine:
#   <UID>|<fact>|<value>      (line breaks inside a value shown as \n)
# Facts: kind, summary, description, status, priority, transp, related-to, categories (joined by
# " / "), dtstart, due, dtend (YYYYMMDD), rrule, dates (the expanded dates, comma-separated),
# alarm<i> ("at YYYYMMDD HH:MM" in local time, or "related START|END <offset>"), alarm<i>.text.
import datetime
import sys

from dateutil.rrule import rrulestr
from icalendar import Calendar

path, days = sys.argv[1], int(sys.argv[2])
with open(path, "rb") as f:
    calendar = Calendar.from_ical(f.read())


def day_of(prop):
    value = prop.dt
    return value.date() if isinstance(value, datetime.datetime) else value


def ymd(value):
    return value.strftime("%Y%m%d")


print(f"calendar|version|{calendar['VERSION']}")
print(f"calendar|prodid|{calendar['PRODID']}")
for component in calendar.walk():
    if component.name not in ("VTODO", "VEVENT"):
        continue
    uid = str(component["UID"])

    def fact(name, value):
        text = str(value).replace("\r", "\\r").replace("\n", "\\n")
        print(f"{uid}|{name}|{text}")

    fact("kind", component.name)
    for name in ("SUMMARY", "DESCRIPTION", "STATUS", "PRIORITY", "TRANSP", "RELATED-TO"):
        if name in component:
            fact(name.lower(), component[name])
    if "CATEGORIES" in component:
        fact("categories", " / ".join(str(c) for c in component["CATEGORIES"].cats))
    for name in ("DTSTART", "DUE", "DTEND"):
        if name in component:
            fact(name.lower(), ymd(day_of(component[name])))
    anchor = component.get("DTSTART") or component.get("DUE")
    if "RRULE" in component and anchor is not None:
        rule = component["RRULE"].to_ical().decode()
        fact("rrule", rule)
        begin = datetime.datetime.combine(day_of(anchor), datetime.time())
        end = begin + datetime.timedelta(days=days)
        dates = rrulestr(rule, dtstart=begin).between(begin, end, inc=True)
        fact("dates", ",".join(ymd(d) for d in dates))
    for index, alarm in enumerate(component.walk("VALARM")):
        trigger = alarm["TRIGGER"]
        if isinstance(trigger.dt, datetime.datetime):
            fact(f"alarm{index}", "at " + trigger.dt.astimezone().strftime("%Y%m%d %H:%M"))
        else:
            related = trigger.params.get("RELATED", "START")
            fact(f"alarm{index}", f"related {related} {trigger.dt}")
        fact(f"alarm{index}.text", alarm["DESCRIPTION"])
