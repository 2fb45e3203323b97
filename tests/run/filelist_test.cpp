// The files of a run as the engine takes them from its file list: records read back as the host wrote
// them, the run's own scratch files never opened through a link, and no file read without end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "hostfiles.h"
#include "io/units.h"
#include "model/files.h"
#include "run/run.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

// The smallest complete input: a cap with no loads, piles or soils.
const std::string SMALL_INPUT = R"(A cap alone
second title line
CONTROL
1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
PILE CAP
10.0 12.0 3.0 0.0 0.0 0
LOAD CASES
0 0 0 0 0
LOAD COMBINATIONS
0 0 0 0 0
DISTRIBUTED LOADS
0
PILE GROUPS
0
PILE PROPERTIES
0
CROSS SECTIONS
0
SOIL LAYERS
0
GENERATED AXIAL CURVES
0
GENERATED TORQUE CURVES
0
)";

// The file list of the stem with record rec's path replaced.
std::string listWith(int rec, const std::string& path) {
    std::string text = "TEST 1.0\nheader one\nheader two\nheader three\n";
    for (int r = 5; r <= 27; ++r) text += (r == rec ? path : WorkDir::recordName("case", r)) + "\n";
    return text;
}

// What the engine reads as record rec of a file list in the folder (the file set-up runs, and closes
// again what it opened).
std::string readBack(const WorkDir& dir, int rec) {
    FILENAMES.RECORD(rec).clear();
    const fs::path back = fs::current_path();
    fs::current_path(dir.path());
    int status = 0;
    SETFILES(status);
    io::closeAllUnits();
    io::openWithoutLinks({});
    fs::current_path(back);
    return namesPath(rec);
}

// A path the host accepts for the file list is read back by the engine exactly as written, whatever
// characters it holds; each kind of path the host refuses would be read back as another path (a blank
// or CR at its end cut, a line end or a part beyond 256 characters taken for another record), which is
// why it is refused.
TEST(FileList, RecordsTheHostAcceptsAreReadBackAsWritten) {
    const std::vector<std::string> accepted = {
        "case.out",        " leading blank.out", "inner  blanks.out", "q'uo\"te.out", "back\\slash.out",
        "star*and?.out",   "#hash;semi.out",     "\xc3\xbc" "tf-8 \xc3\xa9.out", "trailing dot.",
        "sub/" + std::string(252, 'x'),
    };
    for (const std::string& path : accepted) {
        EXPECT_EQ(host::recordProblem(path), "") << path;
        WorkDir dir;
        fs::create_directories(dir / "sub");
        dir.write("Names.dat", listWith(REC_RESULTS, path));
        dir.write("case.inp", SMALL_INPUT);
        EXPECT_EQ(readBack(dir, REC_RESULTS), path);
        EXPECT_EQ(namesPath(REC_SUMMARY), "case.sum") << path << ": the records after it moved";
        EXPECT_TRUE(dir.exists(path)) << path << ": the report was not made under its own name";
    }
    const std::vector<std::string> refused = {
        "case.out ", "case.out\r", "case\n.out", "sub/" + std::string(253, 'x'),
    };
    for (const std::string& path : refused) {
        EXPECT_NE(host::recordProblem(path), "") << host::shown(path);
        WorkDir dir;
        dir.write("Names.dat", listWith(REC_RESULTS, path));
        dir.write("case.inp", SMALL_INPUT);
        EXPECT_NE(readBack(dir, REC_RESULTS), path) << host::shown(path) << " would have been read as written";
    }
}

// A scratch file of the run planted as a link to a file elsewhere: the engine never writes through it.
// The file set-up's summary collection and the pile result rows of the first case end the run with
// 104 and the reason; the progress file, whose failures the run tolerates, is simply not written. The
// link's target is left as it was in every case.
TEST(FileList, TheRunsOwnScratchFilesAreNeverWrittenThroughALink) {
    struct Case {
        const char* scratch;
        int status;
    };
    const Case cases[] = {{"case.smc", 104}, {"case.prs", 104}, {"case.prog", 0}};
    for (const Case& c : cases) {
        WorkDir dir;
        fs::copy_file(fs::path(KALDO_EXAMPLES_DIR) / "four-pile-group.inp", dir / "case.inp");
        dir.writeNames();
        dir.write("elsewhere.txt", "a file of the user's\n");
        fs::create_symlink(dir / "elsewhere.txt", dir / c.scratch);
        EXPECT_EQ(dir.run(), c.status) << c.scratch;
        EXPECT_EQ(dir.read("elsewhere.txt"), "a file of the user's\n") << c.scratch;
        EXPECT_TRUE(fs::is_symlink(dir / c.scratch)) << c.scratch;
        if (c.status == 104) {
            const std::string rt = dir.read("case.run");
            EXPECT_NE(rt.find("\"" + std::string(c.scratch) + "\""), std::string::npos) << rt;
        }
    }
}

// An input or a file list without line ends (a link to /dev/zero) is read no further than the longest
// line the engine takes: the run ends at once with the input's status 110 or the file list's 102, and a
// message that names the line and shows its first bytes escaped.
TEST(FileList, AFileWithoutLineEndsIsReadOnlyUpToTheLongestLine) {
    std::string zeros;
    for (int i = 0; i < 40; ++i) zeros += "\\x00";
    {
        WorkDir dir;
        dir.writeNames();
        fs::create_symlink("/dev/zero", dir / "case.inp");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(dir.run(), 110);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30.0);
        const std::string rt = dir.read("case.run");
        EXPECT_NE(rt.find("line longer than 65536 characters, the longest a line may be (\"" + zeros + "...\")"),
                  std::string::npos)
            << rt;
        EXPECT_NE(rt.find(", line 1"), std::string::npos) << rt;
        EXPECT_LT(rt.size(), 20000u);
    }
    {
        WorkDir dir;
        fs::create_symlink("/dev/zero", dir / "Names.dat");
        EXPECT_EQ(dir.run(), 102);
    }
    {
        // A record of a regular file list that long: the message quotes its start only.
        WorkDir dir;
        dir.write("Names.dat", listWith(REC_RESULTS, std::string(100000, 'r')));
        EXPECT_EQ(dir.run(), 102);
    }
}

// An input data file that is a folder is refused as the file set-up opens it (status 103), with the
// reason, rather than read as a file that ends at once.
TEST(FileList, AnInputThatIsAFolderIsRefusedWithTheReason) {
    WorkDir dir;
    dir.writeNames();
    fs::create_directories(dir / "case.inp");
    EXPECT_EQ(dir.run(), 103);
    const std::string rt = dir.read("case.run");
    EXPECT_NE(rt.find("the input data file \"case.inp\" cannot be opened for reading: it is a folder, not a regular "
                      "file"),
              std::string::npos)
        << rt;
}

}  // namespace
}  // namespace kaldo::test
