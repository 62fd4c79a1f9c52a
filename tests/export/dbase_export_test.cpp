// The dBase export read back by two readers we did not write (python3 dbf and GDAL's ogrinfo):
// files, field names, types and widths, values with their padding, accented text in code page
// 1252, empty dates and counts; then the rules around it: nothing secret or memo in the files,
// replaced characters counted, a second run replacing the first, a read error mid-table, a folder
// that takes no files and a cancel, each leaving no half-written file under a final name.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "export/export_texts.h"
#include "export_fixture.h"

namespace tp::exporting::test {
namespace {

namespace fs = std::filesystem;

// The twelve files a complete dBase run leaves; the users table is written as USERSDBF.DBF. The
// read-error test cuts "ASSIGNME.DBF " out of this string by offset: it starts at 13, the length
// of "ANNIVERS.DBF " with its blank, and is 13 characters long.
const char* const kDbaseFiles =
    "ANNIVERS.DBF ASSIGNME.DBF GROUPNA.DBF GROUPPEO.DBF PEOPLE.DBF PEOUSER.DBF PROJASSN.DBF "
    "PROJECT.DBF PROJUSER.DBF USERASSG.DBF USERSDBF.DBF USERVIEW.DBF";

// Gives the value the reader returns for a character field: the text followed by blanks up to
// width characters. For "Müller" in 25 that is 7 bytes but 6 characters, so 19 blanks are added.
// Callers pass texts no longer than width.
std::string padded(std::string text, std::size_t width) {
    // Widths count characters; every test text here is Latin-1, two UTF-8 bytes per accent.
    std::size_t chars = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    return text + std::string(width - chars, ' ');
}

TEST_F(ExportTest, PythonDbfReadsEveryTableAsStored) {
    const auto run = exportAll(ExportFormat::DBase);
    EXPECT_TRUE(run->complete());
    EXPECT_EQ(fileNames(out()), kDbaseFiles);
    // Each table's report must say Written and give as many records as the store holds for that
    // table, so none is skipped or written twice.
    for (const TableReport& r : run->reports()) {
        std::int64_t stored = 0;
        ASSERT_TRUE(store().count(r.table->table, stored).ok());
        EXPECT_EQ(r.outcome, TableOutcome::Written) << r.label;
        EXPECT_EQ(r.written, stored) << r.label;
    }

    const auto facts = dbfFacts();
    // Each entry is "NAME TYPE WIDTH": readFacts appends the words after "field=NAME" with blanks
    // and joins repeated field facts with commas. No memo column appears, and ANNIVERS.DBF keeps
    // its DATE as a 12-character text field rather than a D field.
    const std::pair<const char*, std::string> fields[] = {
        {"ASSIGNME.DBF",
         "ASSIGNNO C 13,PERSONNO C 13,NAME C 50,DUEDATE D 8,PERSON C 15,USERNAME C 15,SEEN C 1,"
         "ASSIGNDATE D 8,CLOSEDATE D 8,PREVCLOSE D 8,PREVDUE D 8,PRIORITY C 1,SECONDARY C 1,"
         "ASSIGNCL C 1,REPEATTYPE C 23,REPNUMBER C 3,SETDAYREP1 C 1,SETDAYREP2 C 1,"
         "SETDAYREP3 C 1,SETDAYREP4 C 1,SETDAYREP5 C 1,SETDAYREP6 C 1,SETDAYREP7 C 1,"
         "WEEKDAY C 9,DAYNO C 1,WEEKMONTH C 4"},
        {"PEOPLE.DBF",
         "SHORTNAME C 15,PERSONNO C 13,USER C 15,TYPE C 7,LASTNAME C 25,FIRSTNAME C 20,"
         "POSITION C 30,ORGAN C 30,PHONENO C 100,FAXNUMBER C 26,EMAIL C 50,DATE D 8"},
        {"PEOUSER.DBF", "PERSONNO C 13,USER C 15"},
        {"USERSDBF.DBF", "USERNAME C 15,LASTNAME C 20,FIRSTNAME C 20,DEPARTMENT C 40"},
        {"USERASSG.DBF", "USERNAME C 15,USERNAME2 C 15"},
        {"USERVIEW.DBF", "USERNAME C 15,USERNAME2 C 15"},
        {"GROUPNA.DBF", "GROUPNAME C 20,GROUPNO C 13,USER C 15"},
        {"GROUPPEO.DBF", "GROUPNAME C 20,SHORTNAME C 15,GROUPNO C 13,PERSONNO C 13"},
        {"PROJECT.DBF", "NAME C 30,PROJNUMBER C 13,USER C 15,TYPE C 7"},
        {"PROJUSER.DBF", "NAME C 30,PROJNUMBER C 13,USER C 15"},
        {"PROJASSN.DBF", "NAME C 30,PROJNUMBER C 13,ASSIGNNO C 13,USER C 15"},
        {"ANNIVERS.DBF", "DATE C 12,NOTE C 50,SHORTNAME C 15,NUMBER C 13,DAYOFYEAR C 3"},
    };
    for (const auto& [file, list] : fields) {
        EXPECT_EQ(facts.at(std::string(file) + " field"), list) << file;
        // Every file must declare code page 1252, which is how the readers decode the accented
        // values below.
        EXPECT_EQ(facts.at(std::string(file) + " codepage"), "cp1252") << file;
    }
    // Record counts follow fill(): two GroupPeople records give GROUPPEO.DBF 2, and one project
    // gives PROJECT.DBF 1.
    const std::pair<const char*, const char*> counts[] = {
        {"ASSIGNME.DBF", "2"}, {"PEOPLE.DBF", "2"},   {"PEOUSER.DBF", "1"},  {"USERSDBF.DBF", "2"},
        {"USERASSG.DBF", "1"}, {"USERVIEW.DBF", "1"}, {"GROUPNA.DBF", "1"},  {"GROUPPEO.DBF", "2"},
        {"PROJECT.DBF", "1"},  {"PROJUSER.DBF", "1"}, {"PROJASSN.DBF", "1"}, {"ANNIVERS.DBF", "1"},
    };
    for (const auto& [file, n] : counts)
        EXPECT_EQ(facts.at(std::string(file) + " count"), n) << file;

    // In the closed assignment's name the two Chinese characters become "?", while "â" and "€"
    // exist in 1252 and are kept; this is the one replaced field counted later. "<empty>" is what
    // the reader prints for a blank date, and small numbers are right-aligned in their width: 12
    // in 3 is " 12".
    const std::pair<const char*, std::string> values[] = {
        // number text: right-aligned in 7 at the start of 13; wider numbers take their room
        {"ASSIGNME.DBF/0/ASSIGNNO", "      1      "},
        {"ASSIGNME.DBF/1/ASSIGNNO", "1234567      "},
        {"ASSIGNME.DBF/0/NAME", padded("Réviser le budget, \"Q3\"", 50)},
        {"ASSIGNME.DBF/1/NAME", padded("Tâche ?? €", 50)},
        {"ASSIGNME.DBF/0/PERSON", padded("CAFÉ", 15)},
        {"ASSIGNME.DBF/0/DUEDATE", "2024-06-11"},
        {"ASSIGNME.DBF/0/CLOSEDATE", "<empty>"},  // never concluded
        {"ASSIGNME.DBF/1/CLOSEDATE", "2024-07-01"},
        {"ASSIGNME.DBF/1/PREVCLOSE", "2024-06-03"},
        {"ASSIGNME.DBF/1/PREVDUE", "2024-06-04"},
        {"ASSIGNME.DBF/0/SEEN", "F"},  // unseen is F, while the other flags use N
        {"ASSIGNME.DBF/0/SECONDARY", "N"},
        {"ASSIGNME.DBF/0/ASSIGNCL", "Y"},
        {"ASSIGNME.DBF/1/SEEN", "Y"},
        {"ASSIGNME.DBF/1/SECONDARY", "Y"},
        {"ASSIGNME.DBF/1/ASSIGNCL", "N"},
        {"ASSIGNME.DBF/0/PRIORITY", "3"},
        {"ASSIGNME.DBF/0/REPNUMBER", " 12"},
        {"ASSIGNME.DBF/0/SETDAYREP1", "N"},
        {"ASSIGNME.DBF/0/SETDAYREP2", "Y"},
        {"ASSIGNME.DBF/0/SETDAYREP4", "Y"},
        {"ASSIGNME.DBF/0/SETDAYREP7", "N"},
        {"ASSIGNME.DBF/1/DAYNO", "3"},
        {"ASSIGNME.DBF/1/WEEKDAY", "Wednesday"},
        {"ASSIGNME.DBF/1/WEEKMONTH", "Last"},
        {"PEOPLE.DBF/0/LASTNAME", padded("Müller", 25)},
        {"PEOPLE.DBF/0/DATE", "2024-05-02"},
        {"PEOPLE.DBF/1/DATE", "<empty>"},
        {"USERSDBF.DBF/0/FIRSTNAME", padded("Zoë", 20)},
        {"USERSDBF.DBF/0/DEPARTMENT", padded("Ventes & Marketing", 40)},
        {"GROUPPEO.DBF/0/GROUPNAME", padded("Équipe", 20)},
        {"PROJASSN.DBF/0/ASSIGNNO", "      1      "},
        {"ANNIVERS.DBF/0/DATE", "1980-06-11  "},
        {"ANNIVERS.DBF/0/DAYOFYEAR", "163"},
    };
    for (const auto& [key, value] : values)
        EXPECT_EQ(facts.at(key), value) << key;
}

// Reads the same files with ogrinfo and checks its type mapping: a C 13 field is String (13.0), a
// D 8 field is Date (10.0), and dates print as year/month/day.
TEST_F(ExportTest, GdalReadsTheSameFiles) {
    exportAll(ExportFormat::DBase);
    int status = 0;
    const std::string assignments =
        runProgram("ogrinfo -ro -al " + (out() / "ASSIGNME.DBF").string(), status);
    ASSERT_EQ(status, 0) << assignments;
    for (const char* line : {
             "DBF_DATE_LAST_UPDATE=2025-07-01",
             "Feature Count: 2",
             "ASSIGNNO: String (13.0)",
             "DUEDATE: Date (10.0)",
             "WEEKMONTH: String (4.0)",
             "NAME (String) = Réviser le budget, \"Q3\"",
             "NAME (String) = Tâche ?? €",
             "CLOSEDATE (Date) = 2024/07/01",
             "SEEN (String) = F",
         })
        EXPECT_NE(assignments.find(line), std::string::npos) << line << "\n" << assignments;
    // The open assignment's empty CLOSEDATE is a null date: its feature has no CLOSEDATE value.
    const auto second = assignments.find("OGRFeature(ASSIGNME):1");
    ASSERT_NE(second, std::string::npos);
    // The text before the second feature holds the header and the first feature; the header writes
    // "CLOSEDATE: Date", so only a feature value can match "CLOSEDATE (Date)".
    EXPECT_EQ(assignments.substr(0, second).find("CLOSEDATE (Date)"), std::string::npos);

    const std::string people =
        runProgram("ogrinfo -ro -al " + (out() / "PEOPLE.DBF").string(), status);
    ASSERT_EQ(status, 0) << people;
    // The accented first and last names must come back as the stored UTF-8 text after GDAL decodes
    // them from the file.
    for (const char* line : {"Feature Count: 2", "PHONENO: String (100.0)",
                             "LASTNAME (String) = Müller", "FIRSTNAME (String) = Jürgen"})
        EXPECT_NE(people.find(line), std::string::npos) << line << "\n" << people;
}

// Besides secrets, this list holds every memo text fill() stored (GENERALMEM, ASSIGNMEMO, LOG,
// MAILADDR, COMMENTS, project and user notes), which the CSV export carries but no dBase field
// holds.
TEST_F(ExportTest, NoMemoPasswordAccessLevelOrPreferenceIsExported) {
    exportAll(ExportFormat::DBase);
    const std::string dbase = allBytes(out());
    for (const std::string& text :
         {passwordHash, std::string(kUserPassword), std::string("$argon2id$"), std::string("Devur"),
          std::string("general line"), std::string("ass-confidential-text"),
          std::string("assignee, notes"), std::string("log-line-text"),
          std::string("peo-comments-text"), std::string("peo-confidential-text"),
          std::string("1 rue de la Paix"), std::string("project-note-text"),
          std::string("user-notes-text"), std::string("CHANGER-X"), std::string("com3"),
          std::string("reminder-note-text")})
        EXPECT_EQ(dbase.find(text), std::string::npos) << text;
}

// Only the Assignment table counts a replaced field, for the closed record's name; accented Latin
// text in other tables fits code page 1252 and counts nothing.
TEST_F(ExportTest, ReplacedCharactersAreCountedAndReported) {
    const auto run = exportAll(ExportFormat::DBase);
    IdentityTranslator tr;
    for (const TableReport& r : run->reports()) {
        EXPECT_EQ(r.replacedFields, r.table->table == store::TableId::Assignment ? 1 : 0)
            << r.label;
        EXPECT_EQ(r.tooWideFields, 0) << r.label;
    }
    // reports()[0] is ASSIGNMENT; the summary counts fields, not records, so it says 1 even across
    // two records.
    EXPECT_EQ(tableSummary(run->reports()[0], tr),
              "ASSIGNMENT: 2 records written to ASSIGNME.DBF. 1 fields held characters that code "
              "page 1252 cannot hold; they were written as \"?\".");
    // A run whose twelve tables were all written reports completion with the output folder.
    EXPECT_EQ(runSummary(*run, tr),
              "Export complete: 12 tables written to " + out().string() + ".");
}

// Priority is written in one character and RepNumber in three, so 12 needs two and -100 needs
// four; each is replaced by stars filling its width and counted in tooWideFields, 2 in all.
TEST_F(ExportTest, DigitsTooWideForTheirColumnAreStarredAndCounted) {
    Assignment a;
    a.AssignNumber = 3;
    a.Priority = 12;
    a.RepNumber = -100;
    ASSERT_TRUE(store().add(a).ok());
    const auto run = exportAll(ExportFormat::DBase);
    EXPECT_EQ(run->reports()[0].tooWideFields, 2);
    const auto facts = dbfFacts();
    EXPECT_EQ(facts.at("ASSIGNME.DBF/2/PRIORITY"), "*");
    EXPECT_EQ(facts.at("ASSIGNME.DBF/2/REPNUMBER"), "***");
}

TEST_F(ExportTest, SecondRunReplacesTheFirst) {
    exportAll(ExportFormat::DBase);
    // Takes the first assignment the cursor yields and removes it by its stamp, so the second
    // export has one assignment less than the first.
    store::Cursor all(store::ReadOrder{store::TableId::Assignment, ""});
    store().setToStart(all);
    store::StoredRow first;
    ASSERT_TRUE(store().next(all, first).ok());
    ASSERT_TRUE(store().remove(store::TableId::Assignment, first.stamp).ok());
    exportAll(ExportFormat::DBase);
    EXPECT_EQ(fileNames(out()), kDbaseFiles);
    const auto facts = dbfFacts();
    // ASSIGNME.DBF holds only the remaining record, so the new file replaced the old one instead
    // of being added to it, and no extra file is left beside the twelve.
    EXPECT_EQ(facts.at("ASSIGNME.DBF count"), "1");
    EXPECT_EQ(facts.at("ASSIGNME.DBF/0/ASSIGNNO"), "1234567      ");
}

TEST_F(ExportTest, ReadErrorMidTableIsReportedAndLeavesNoFile) {
    exportAll(ExportFormat::DBase);  // an earlier export: its ASSIGNME.DBF must not pass for new
    // With a page size of 1 the loop below stops after one record of the first table, which
    // matches written == 1.
    ExportRun run(store(), ExportFormat::DBase, out(), kToday, 1);
    ASSERT_TRUE(run.start());
    while (run.progress().tableDone < 1)
        ASSERT_TRUE(run.step());
    // Dropping the table under the running export makes its next read fail.
    ASSERT_TRUE(store().execRaw("DROP TABLE ASSIGNME").ok());
    run.runToEnd();

    const TableReport& r = run.reports()[0];
    // The record read before the failure is counted, the error text is kept, and the run is
    // incomplete.
    EXPECT_EQ(r.outcome, TableOutcome::ReadFailed);
    EXPECT_EQ(r.written, 1);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(run.complete());
    // A failed table does not stop the rest: every later table is still written.
    for (std::size_t i = 1; i < run.reports().size(); ++i)
        EXPECT_EQ(run.reports()[i].outcome, TableOutcome::Written) << run.reports()[i].label;
    // The earlier run's ASSIGNME.DBF is gone too, so no outdated file is left under the final
    // name.
    EXPECT_EQ(fileNames(out()), std::string(kDbaseFiles).replace(13, 13, ""));
    IdentityTranslator tr;
    // rfind with position 0 tests whether the summary starts with this prefix; the database error
    // text after it is not fixed.
    EXPECT_EQ(tableSummary(r, tr).rfind("ASSIGNMENT: reading stopped with an error after 1 "
                                        "records: ",
                                        0),
              0u)
        << tableSummary(r, tr);
    EXPECT_NE(tableSummary(r, tr).find("ASSIGNME.DBF was not written."), std::string::npos);
    EXPECT_EQ(runSummary(run, tr), "Export incomplete: 1 of 12 tables were not written.");
}

// Files may grow to `bytes` at most while it lives: a write past that fails as on a full disk.
class FileSizeLimit {
  public:
    // Only the soft limit rlim_cur changes, so the hard limit stays as it was and the destructor
    // can restore before_. The limit holds for the whole process, so it is kept to one block.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the test
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }

  private:
    rlimit before_{};
};

// Under a 1000-byte limit, the two larger files fail with EFBIG while the others are written; the
// earlier export's files for those two tables are removed rather than kept.
TEST_F(ExportTest, WriteFailureLeavesNoFileForItsTable) {
    exportAll(ExportFormat::DBase);  // an earlier export
    std::unique_ptr<ExportRun> run;
    {
        // ASSIGNME.DBF and PEOPLE.DBF grow past 1000 bytes; the other files stay below.
        const FileSizeLimit limit(1000);
        // The run finishes inside the block, before the limit is lifted.
        run = exportAll(ExportFormat::DBase);
    }
    EXPECT_FALSE(run->complete());
    for (const TableReport& r : run->reports()) {
        const bool big = r.fileName == "ASSIGNME.DBF" || r.fileName == "PEOPLE.DBF";
        EXPECT_EQ(r.outcome, big ? TableOutcome::WriteFailed : TableOutcome::Written) << r.label;
        if (big) {
            EXPECT_EQ(r.error, std::strerror(EFBIG)) << r.label;
        }
    }
    // reports()[1] is PEOPLE; the error text is strerror's, followed by the sentence saying the
    // file was not written.
    EXPECT_EQ(tableSummary(run->reports()[1], IdentityTranslator()),
              std::string("PEOPLE: writing PEOPLE.DBF failed: ") + std::strerror(EFBIG) +
                  " PEOPLE.DBF was not written.");
    EXPECT_EQ(fileNames(out()),
              "ANNIVERS.DBF GROUPNA.DBF GROUPPEO.DBF PEOUSER.DBF PROJASSN.DBF PROJECT.DBF "
              "PROJUSER.DBF USERASSG.DBF USERSDBF.DBF USERVIEW.DBF");
}

// PEOPLE is emptied before the cancelled run, so a PEOPLE.DBF written by it would differ from the
// earlier one and the byte comparison would catch it.
TEST_F(ExportTest, CancelLeavesTheFolderAsItWas) {
    exportAll(ExportFormat::DBase);
    const std::string namesBefore = fileNames(out());
    const std::string bytesBefore = allBytes(out());
    ASSERT_TRUE(store().execRaw("DELETE FROM PEOPLE").ok());
    {
        ExportRun run(store(), ExportFormat::DBase, out(), kToday, 1);
        ASSERT_TRUE(run.start());
        while (run.progress().table < 2)  // ASSIGNMENT written, PEOPLE begun
            ASSERT_TRUE(run.step());
        // Cancelling marks every table Cancelled, the finished ASSIGNMENT one included, and
        // further steps return false.
        run.cancel();
        EXPECT_TRUE(run.cancelled());
        EXPECT_FALSE(run.step());
        for (const TableReport& r : run.reports())
            EXPECT_EQ(r.outcome, TableOutcome::Cancelled) << r.label;
        EXPECT_EQ(runSummary(run, IdentityTranslator()), "Export cancelled: no file was changed.");
    }
    EXPECT_EQ(fileNames(out()), namesBefore);
    EXPECT_EQ(allBytes(out()), bytesBefore);
    {
        // The folder's names and bytes after this block show that the partly run export changed
        // nothing.
        ExportRun dropped(store(), ExportFormat::DBase, out(), kToday, 1);
        ASSERT_TRUE(dropped.start());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(dropped.step());
    }  // a run that is dropped unfinished is cancelled
    EXPECT_EQ(fileNames(out()), namesBefore);
    EXPECT_EQ(allBytes(out()), bytesBefore);
}

// A folder no one may create files in, even root (which ignores permissions): read-only mode and,
// where the file system has it, the immutable flag. Undone when it goes.
class LockedFolder {
  public:
    explicit LockedFolder(fs::path path) : path_(std::move(path)) {
        fs::create_directory(path_);
        // Owner read and search only: no entry can be created by a user without root rights.
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec);
        setImmutable(true);
    }
    // The immutable flag is cleared first because, while it is set, the permissions cannot be
    // changed, and the folder could not be restored or removed.
    ~LockedFolder() {
        setImmutable(false);
        fs::permissions(path_, fs::perms::owner_all);
    }
    // Whether a file can still be made there (then the test cannot be made here).
    bool takesFiles() const {
        // Creates a probe file and removes it again at once, so a folder that does take files is
        // left empty.
        const fs::path probe = path_ / "probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

  private:
    // Does nothing when the folder cannot be opened or its flags cannot be read. A failed
    // FS_IOC_SETFLAGS, as happens without the right to set the immutable flag, is ignored too,
    // which leaves only the permissions.
    void setImmutable(bool on) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    fs::path path_;
};

// A missing folder is refused by start() with NoFolder and a message naming it; step() then does
// nothing, and the folder is not created.
TEST_F(ExportTest, FolderMissingOrTakingNoFilesStopsBeforeWriting) {
    IdentityTranslator tr;
    ExportRun missing(store(), ExportFormat::DBase, out() / "missing", kToday);
    EXPECT_FALSE(missing.start());
    EXPECT_EQ(missing.startProblem(), ExportRun::StartProblem::NoFolder);
    EXPECT_EQ(startErrorText(missing, tr),
              "The folder " + (out() / "missing").string() + " does not exist.");
    EXPECT_FALSE(missing.step());
    EXPECT_FALSE(fs::exists(out() / "missing"));

    const LockedFolder locked(out() / "locked");
    // Without the immutable flag, root can still create files here, so the test cannot make the
    // folder refuse them.
    if (locked.takesFiles()) GTEST_SKIP() << "this file system cannot refuse files to root";
    ExportRun refused(store(), ExportFormat::Csv, out() / "locked", kToday);
    EXPECT_FALSE(refused.start());
    EXPECT_EQ(refused.startProblem(), ExportRun::StartProblem::NotWritable);
    // Only the start of the message is fixed; the system's reason follows the colon.
    EXPECT_EQ(
        startErrorText(refused, tr)
            .rfind("No file can be written in the folder " + (out() / "locked").string() + ": ", 0),
        0u)
        << startErrorText(refused, tr);
    EXPECT_EQ(fileNames(out() / "locked"), "");
}

}  // namespace
}  // namespace tp::exporting::test
