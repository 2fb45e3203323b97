// The warning records and the holds on the warnings of provisional states: a load step that is retried
// and a trial of the target search that is not kept.
#include <gtest/gtest.h>

#include <string>

#include "io/units.h"
#include "services/unitno.h"
#include "services/warning.h"
#include "support/workdir.h"

namespace kaldo {
namespace {

using test::WorkDir;

// The results and runtime units bound to files of a scratch folder for one test.
struct Reports {
    WorkDir dir;
    Reports() {
        io::unit(RESULTS_UNIT).open((dir / "r.out").string(), io::Mode::Write);
        io::unit(RUNTIME_UNIT).open((dir / "r.run").string(), io::Mode::Write);
    }
    ~Reports() {
        io::unit(RESULTS_UNIT).close();
        io::unit(RUNTIME_UNIT).close();
    }
    std::string results() {
        io::unit(RESULTS_UNIT).flush();
        return dir.read("r.out");
    }
    std::string runtime() {
        io::unit(RUNTIME_UNIT).flush();
        return dir.read("r.run");
    }
};

const std::string RECORD = "\n                             **** WARNING ****\n     NO CLOSURE\n";

// Without a hold a record goes to both files at once, as it always did.
TEST(WarningHold, WithoutAHoldARecordGoesToBothFiles) {
    Reports r;
    writeWarning({"NO CLOSURE"});
    EXPECT_EQ(r.results(), RECORD);
    EXPECT_EQ(r.runtime(), RECORD);
}

// A kept hold writes what it held in the order written, results and runtime alike; a hold set aside
// writes nothing to the results file and marks each warning on the runtime file with whose it is,
// leaving other lines as they stand. An inner hold kept gives its records to the hold around it, which
// decides for both; a hold left undecided keeps.
TEST(WarningHold, KeptOrSetAsideAndNested) {
    {
        Reports r;
        {
            WarningHold h;
            writeWarning({"NO CLOSURE"});
            writeRecordWhole({"     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"});
            EXPECT_EQ(r.results(), "") << "held until decided";
            h.keep();
        }
        const std::string both = RECORD + "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO\n";
        EXPECT_EQ(r.results(), both);
        EXPECT_EQ(r.runtime(), both);
    }
    {
        Reports r;
        {
            WarningHold h;
            writeWarning({"NO CLOSURE"});
            writeRecordTo({RUNTIME_UNIT}, {"     STEP LINE", "     ** WARNING **  P-Y"});
            h.setAside(RETRIED_STEP);
        }
        EXPECT_EQ(r.results(), "");
        EXPECT_EQ(r.runtime(), "\n                             **** WARNING OF A LOAD STEP CUT AND RETRIED ****\n"
                               "     NO CLOSURE\n     STEP LINE\n     ** WARNING OF A LOAD STEP CUT AND RETRIED **  P-Y\n");
    }
    {
        Reports r;
        {
            WarningHold trial;
            {
                WarningHold step;
                writeRecordWhole({"     ** WARNING **  A"});
                step.setAside(RETRIED_STEP);
            }
            {
                WarningHold step;
                writeRecordWhole({"     ** WARNING **  B"});
            }
            EXPECT_EQ(r.runtime(), "") << "the trial still holds both steps' records";
            trial.setAside(SEARCH_TRIAL);
            trial.keep();  // decided already: nothing more
        }
        EXPECT_EQ(r.results(), "");
        EXPECT_EQ(r.runtime(), "     ** WARNING OF A LOAD STEP CUT AND RETRIED **  A\n"
                               "     ** WARNING OF A TRIAL OF THE TARGET SEARCH **  B\n");
    }
    {
        // A scratch file takes its records at once: the group solution reads the axial warnings back
        // from it inside the hold.
        Reports r;
        WorkDir scratch;
        io::unit(AXWARN_UNIT).open((scratch / "w.wrn").string(), io::Mode::Write);
        {
            WarningHold h;
            writeRecordTo({AXWARN_UNIT}, {"PILE 1"});
            io::unit(AXWARN_UNIT).close();
            EXPECT_EQ(scratch.read("w.wrn"), "PILE 1\n");
            h.setAside(RETRIED_STEP);
        }
    }
    {
        Reports r;
        {
            WarningHold trial;
            writeRecordWhole({"     ** WARNING **  C"});
            keepHeldWarnings();  // judged where the trial is tested
            writeRecordWhole({"     ** WARNING **  D"});  // after the decision: straight to the files
        }
        EXPECT_EQ(r.results(), "     ** WARNING **  C\n     ** WARNING **  D\n");
    }
}

}  // namespace
}  // namespace kaldo
