// End to end: a soil layer on user p-y curves (criterion 5) takes its curves from the pile's own set. In
// a group where no pile has a set, no pile can use the layer: the run ends with status 115 and a fault
// record that names the layer, its criterion and why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

TEST(UserCurveLayer, ALayerNoPileCanUseEndsTheRunWithAFaultRecord) {
    // The linear 2 x 2 group on one elastic-subgrade layer (criterion 12), the layer turned to user p-y
    // curves; the piles name no curve set (item 4 of their first record is 0) and the input has none.
    std::string t = WorkDir::readPath(fs::path(KALDO_LINEAR_DIR) / "square-2x2.inp");
    const std::string layer = "\n1 12\n";
    ASSERT_NE(t.find(layer), std::string::npos);
    t.replace(t.find(layer), layer.size(), "\n1 5\n");
    WorkDir w;
    w.write("c5.inp", t);
    const HostOutcome r = runHostIn(w, "c5.inp");
    EXPECT_EQ(r.exit, 115) << r.out;
    const std::string rt = w.read("c5.run");
    const std::string record = "    **** KALDO ERROR 115 ****\n"
                               "    SOIL LAYER  1 (CRITERION 5, USER P-Y CURVES) TAKES ITS P-Y CURVES FROM THE USER "
                               "CURVES OF THE PILE,\n";
    EXPECT_NE(rt.find(record), std::string::npos) << rt;
    EXPECT_NE(rt.find("    NO PILE OF THE GROUP HAS A USER P-Y CURVE SET, SO NO PILE CAN USE THE LAYER"),
              std::string::npos)
        << rt;
    // The record is also on the results file, and the completion message follows on the runtime file.
    EXPECT_NE(w.read("c5.out").find(record), std::string::npos);
    EXPECT_NE(rt.find("115, INPUT VALUE THE ANALYSIS CANNOT USE"), std::string::npos);
}

TEST(UserCurveLayer, APileWithoutASetInAGroupThatHasOneIsNamed) {
    // Pile 1 names set 1 (two straight curves at X = 0 and 100 m); piles 2 to 4 name none.
    std::string t = WorkDir::readPath(fs::path(KALDO_LINEAR_DIR) / "square-2x2.inp");
    auto swap = [&](const std::string& from, const std::string& to) {
        const size_t at = t.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        t.replace(at, from.size(), to);
    };
    swap("\n2 3 0 0 0 1 1", "\n2 3 0 0 1 1 1");
    swap("\n2 2 1 0 1 1 0 0 0 0\n", "\n2 2 1 1 1 1 0 0 0 0\n");
    swap("\n1 12\n", "\n1 5\n");
    swap("GENERATED AXIAL CURVES", "USER P-Y CURVES\n1\n1 2\n0.0\n2\n0.0 0.0\n1000.0 0.1\n100.0\n2\n0.0 0.0\n"
                                   "1000.0 0.1\nGENERATED AXIAL CURVES");
    WorkDir w;
    w.write("c5.inp", t);
    const HostOutcome r = runHostIn(w, "c5.inp");
    EXPECT_EQ(r.exit, 115) << r.out << w.read("c5.run");
    const std::string rt = w.read("c5.run");
    EXPECT_NE(rt.find("    BUT PILE     2 HAS NO USER P-Y CURVE SET (   0).\n"
                      "    GIVE THE PILE A USER P-Y CURVE SET IN ITS ARRANGEMENT RECORD, OR THE LAYER ANOTHER CRITERION."),
              std::string::npos)
        << rt;
    EXPECT_EQ(rt.find("BUT PILE     1 HAS NO"), std::string::npos) << rt;
}

}  // namespace
}  // namespace kaldo::test
