// The CSV export read back with python3's csv module: a header row per file, RFC 4180 quoting of
// commas, quotes and line breaks, UTF-8 text kept whole, ISO dates, plain numbers, the memos the
// dBase files leave out; and still no password, confidential comment or preference.
#include "export_fixture.h"

namespace tp::exporting::test {
namespace {

// Reads every CSV file back through csv_dump.py and compares headers, record counts and single
// values with what fill() stored, so quoting and encoding are judged by a reader outside this
// code.
TEST_F(ExportTest, PythonCsvReadsEveryTableWithItsMemos) {
    const auto run = exportAll(ExportFormat::Csv);
    EXPECT_TRUE(run->complete());
    // Twelve files, one per exported table; the users table goes to USERS.CSV here, while the
    // dBase export names it USERSDBF.DBF.
    EXPECT_EQ(fileNames(out()),
              "ANNIVERS.CSV ASSIGNME.CSV GROUPNA.CSV GROUPPEO.CSV PEOPLE.CSV PEOUSER.CSV "
              "PROJASSN.CSV PROJECT.CSV PROJUSER.CSV USERASSG.CSV USERS.CSV USERVIEW.CSV");
    const auto facts = csvFacts();
    // Each header is the dBase field list with the memo columns added at the end: GENERALMEM,
    // ASSIGNMEMO and LOG after WEEKMONTH, MAILADDR and COMMENTS after DATE, and NOTES and NOTE for
    // users and projects.
    const std::pair<const char*, const char*> headers[] = {
        {"ASSIGNME.CSV",
         "ASSIGNNO,PERSONNO,NAME,DUEDATE,PERSON,USERNAME,SEEN,ASSIGNDATE,CLOSEDATE,PREVCLOSE,"
         "PREVDUE,PRIORITY,SECONDARY,ASSIGNCL,REPEATTYPE,REPNUMBER,SETDAYREP1,SETDAYREP2,"
         "SETDAYREP3,SETDAYREP4,SETDAYREP5,SETDAYREP6,SETDAYREP7,WEEKDAY,DAYNO,WEEKMONTH,"
         "GENERALMEM,ASSIGNMEMO,LOG"},
        {"PEOPLE.CSV",
         "SHORTNAME,PERSONNO,USER,TYPE,LASTNAME,FIRSTNAME,POSITION,ORGAN,PHONENO,FAXNUMBER,EMAIL,"
         "DATE,MAILADDR,COMMENTS"},
        {"USERS.CSV", "USERNAME,LASTNAME,FIRSTNAME,DEPARTMENT,NOTES"},
        {"PROJECT.CSV", "NAME,PROJNUMBER,USER,TYPE,NOTE"},
        {"ANNIVERS.CSV", "DATE,NOTE,SHORTNAME,NUMBER,DAYOFYEAR"},
    };
    for (const auto& [file, header] : headers)
        EXPECT_EQ(facts.at(std::string(file) + " header"), header) << file;
    EXPECT_EQ(facts.at("ASSIGNME.CSV count"), "2");
    EXPECT_EQ(facts.at("USERS.CSV count"), "2");

    // Unlike the dBase file, numbers and flags carry no padding ("12", not " 12"), an empty date
    // is an empty field, and text the 1252 code page lacks (中文) survives. The memo's line break
    // arrives as a backslash and an n, since readFacts takes one fact per line.
    const std::pair<const char*, const char*> values[] = {
        {"ASSIGNME.CSV/0/ASSIGNNO", "1"},
        {"ASSIGNME.CSV/1/ASSIGNNO", "1234567"},
        {"ASSIGNME.CSV/0/NAME", "Réviser le budget, \"Q3\""},
        {"ASSIGNME.CSV/1/NAME", "Tâche 中文 €"},
        {"ASSIGNME.CSV/0/DUEDATE", "2024-06-11"},
        {"ASSIGNME.CSV/0/CLOSEDATE", ""},
        {"ASSIGNME.CSV/1/CLOSEDATE", "2024-07-01"},
        {"ASSIGNME.CSV/0/SEEN", "F"},
        {"ASSIGNME.CSV/0/SECONDARY", "N"},
        {"ASSIGNME.CSV/0/REPNUMBER", "12"},
        {"ASSIGNME.CSV/0/SETDAYREP2", "Y"},
        {"ASSIGNME.CSV/0/GENERALMEM", "general line 1\\ngeneral line 2"},
        {"ASSIGNME.CSV/0/ASSIGNMEMO", "assignee, notes"},
        {"ASSIGNME.CSV/0/LOG", "log-line-text"},
        {"ASSIGNME.CSV/1/GENERALMEM", ""},
        {"PEOPLE.CSV/0/LASTNAME", "Müller"},
        {"PEOPLE.CSV/0/MAILADDR", "1 rue de la Paix"},
        {"PEOPLE.CSV/0/COMMENTS", "peo-comments-text"},
        {"PEOPLE.CSV/1/DATE", ""},
        {"USERS.CSV/0/DEPARTMENT", "Ventes & Marketing"},
        {"USERS.CSV/0/NOTES", "user-notes-text"},
        {"PROJECT.CSV/0/NOTE", "project-note-text"},
        {"ANNIVERS.CSV/0/DATE", "1980-06-11"},
        {"ANNIVERS.CSV/0/NUMBER", "2"},
    };
    for (const auto& [key, value] : values)
        EXPECT_EQ(facts.at(key), value) << key;
    // Any key holding " width" names a row the reader found with a different field count than its
    // header, as the failure message says.
    for (const auto& [key, value] : facts)
        EXPECT_EQ(key.find(" width"), std::string::npos) << key << " has a different field count";
}

TEST_F(ExportTest, CsvLinesEndInCrLfAfterAHeaderWithoutByteOrderMark) {
    exportAll(ExportFormat::Csv);
    std::ifstream f(out() / "PEOUSER.CSV", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Compares the whole file byte for byte: the header starts at the first byte, every line
    // including the last ends in CR LF, and person number 2 has no padding.
    EXPECT_EQ(bytes, "PERSONNO,USER\r\n2,BOB\r\n");
}

TEST_F(ExportTest, CsvHoldsNoPasswordConfidentialCommentOrPreference) {
    exportAll(ExportFormat::Csv);
    const std::string csv = allBytes(out());
    // Most texts below were stored by fill() in a column or table the CSV must leave out, or are
    // part of a password hash; finding any of them fails with the text itself.
    for (const std::string& text :
         {passwordHash, std::string(kUserPassword), std::string("$argon2id$"), std::string("Devur"),
          std::string("ass-confidential-text"), std::string("peo-confidential-text"),
          std::string("CHANGER-X"), std::string("com3"), std::string("reminder-note-text")})
        EXPECT_EQ(csv.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace tp::exporting::test
