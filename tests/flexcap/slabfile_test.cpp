// End to end: a flexible-cap run whose plate model (the slab input file beside the input) has been
// spoiled ends with the status of the fault and a fault record on the runtime file that names the
// record, the line and the field, and the model's path; no slab step runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

std::vector<std::string> fileLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

// The 2 x 2 group on a plate of 2 x 2 elements (tests/cases/flexcap-run): line 2 of its plate model is
// the control record (21 nodes, 4 elements, 1 material, 8 nodes an element, 2 Gauss points, 9
// concentrated loads, 4 pile points, piles coupled), line 3 the time record, lines 4 to 7 the elements,
// 8 to 28 the nodes, 29 the material.
struct Spoiled {
    const char* name;
    std::function<void(std::vector<std::string>&)> spoil;
    int status;
    std::vector<std::string> says;
};

TEST(SlabFile, ASpoiledPlateModelEndsTheRunWithAFaultRecordNamingRecordLineAndField) {
    const fs::path dir = fs::path(KALDO_CASES_DIR) / "flexcap-run";
    const std::string input = WorkDir::readPath(dir / "flexcap-run.inp");
    const std::string model = WorkDir::readPath(dir / "flexcap-run.slab");
    const std::vector<Spoiled> cases = {
        {"an element record doubled", [](auto& l) { l[4] = l[3]; }, 115,
         {"ELEMENT 1 GIVEN TWICE (FIRST AT LINE 4)", "(SLAB INPUT FILE, ELEMENT RECORD 2, LINE 5, FIELD ELEMENT NUMBER)"}},
        {"NNODE 2147483647", [](auto& l) { l[1] = "21 4 1 2147483647 2 0 0 0 0 0 9 0 0 0 4 1"; }, 115,
         {"NNODE = 2147483647 OUTSIDE 3 TO 9 (SLAB INPUT FILE, CONTROL RECORD, LINE 2, FIELD NNODE)"}},
        {"a record count of 2147483647", [](auto& l) { l[1] = "21 4 1 8 2 0 0 0 0 0 2147483647 0 0 0 4 1"; }, 113,
         {"COUNT 2147483647 OF CONCENTRATED LOADS (NCLOD) OUTSIDE 0 TO 10000",
          "(SLAB INPUT FILE, CONTROL RECORD, LINE 2, FIELD NCLOD)"}},
        {"a record count of 50,000,000", [](auto& l) { l[1] = "21 4 1 8 2 0 0 0 0 50000000 9 0 0 0 4 1"; }, 113,
         {"COUNT 50000000 OF DISTRIBUTED STIFFNESSES (NDSTI) OUTSIDE 0 TO 10000", "FIELD NDSTI)"}},
        {"DT of 1e-308", [](auto& l) { l[2] = "1e-308 0 1 0.1 100 0"; }, 115,
         {"DT = 1E-308 TAKES MORE THAN 10000 STEPS FROM TINI TO TEND", "(SLAB INPUT FILE, TIME RECORD, LINE 3, FIELD DT)"}},
        {"a node of an element out of range", [](auto& l) { l[5] = "3 3 1 9 11 19 17 10 15 18 22"; }, 114,
         {"NODE 22 OUTSIDE 1 TO 21", "(SLAB INPUT FILE, ELEMENT RECORD 3, LINE 6, FIELD NODE 8)"}},
        {"an element number out of range", [](auto& l) { l[6].replace(l[6].find('4'), 1, "5"); }, 114,
         {"ELEMENT 5 OUTSIDE 1 TO 4", "(SLAB INPUT FILE, ELEMENT RECORD 4, LINE 7, FIELD ELEMENT NUMBER)"}},
        {"a node record out of range", [](auto& l) { l[27] = "      22      21      0.0000      0.0000"; }, 114,
         {"NODE 22 OUTSIDE 1 TO 21", "(SLAB INPUT FILE, NODE RECORD, LINE 28, FIELD NODE NUMBER)"}},
        {"more pile points than piles", [](auto& l) { l[1] = "21 4 1 8 2 0 0 0 0 0 9 0 0 0 5 1"; }, 113,
         {"COUNT 5 OF PILE POINTS (NCTSTI) ABOVE THE 4 PILES OF THE GROUP", "FIELD NCTSTI)"}},
    };
    for (const Spoiled& c : cases) {
        std::vector<std::string> l = fileLines(model);
        ASSERT_GE(l.size(), 30u);
        c.spoil(l);
        std::string text;
        for (const auto& x : l) text += x + "\n";
        WorkDir w;
        w.write("flexcap-run.inp", input);
        w.write("flexcap-run.slab", text);
        const HostOutcome r = runHostIn(w, "flexcap-run.inp");
        EXPECT_EQ(r.exit, c.status) << c.name << "\n" << r.out;
        const std::string rt = w.read("flexcap-run.run");
        EXPECT_NE(rt.find("**** KALDO ERROR " + std::to_string(c.status) + " ****"), std::string::npos) << c.name << "\n"
                                                                                                       << rt;
        for (const std::string& piece : c.says)
            EXPECT_NE(rt.find(piece), std::string::npos) << c.name << ": \"" << piece << "\" not in\n" << rt;
        const size_t at = rt.find("; SLAB INPUT FILE ");
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << rt;
        EXPECT_NE(rt.substr(at, rt.find('\n', at) - at).find("flexcap-run.slab"), std::string::npos) << c.name;
        // No step ran: the slab result file holds no step.
        EXPECT_EQ(w.read("flexcap-run.slabres").find("STEP"), std::string::npos) << c.name;
    }
}

// The plate model's lines take the input file's bound of 65,536 characters: a title line that long is
// read (its first 72 characters kept), one character more ends the run with 110 naming the slab input
// file and the line, and so does a model that is a link to a device without end, at once.
TEST(SlabFile, APlateModelLineBeyondTheInputFilesBoundEndsTheRunAtOnce) {
    const fs::path dir = fs::path(KALDO_CASES_DIR) / "flexcap-run";
    const std::string input = WorkDir::readPath(dir / "flexcap-run.inp");
    const std::string model = WorkDir::readPath(dir / "flexcap-run.slab");
    const std::string title = model.substr(0, model.find('\n'));
    const std::string rest = model.substr(model.find('\n'));
    const struct {
        const char* name;
        std::string model;  // empty: a link to /dev/zero
        int exit;
    } cases[] = {
        {"a title of 65536 characters", title + std::string(65536 - title.size(), 'T') + rest, 0},
        {"a title of 65537 characters", title + std::string(65537 - title.size(), 'T') + rest, 110},
        {"a link to /dev/zero", "", 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir w;
        w.write("flexcap-run.inp", input);
        if (c.model.empty())
            fs::create_symlink("/dev/zero", w / "flexcap-run.slab");
        else
            w.write("flexcap-run.slab", c.model);
        const auto start = std::chrono::steady_clock::now();
        const HostOutcome r = runHostLimited(w, {"flexcap-run.inp"}, std::chrono::seconds(120));
        EXPECT_EQ(r.exit, c.exit) << r.out;
        const std::string rt = w.read("flexcap-run.run");
        if (c.exit == 0) {
            EXPECT_NE(w.read("flexcap-run.slablst").find(std::string(72 - title.size(), 'T')), std::string::npos);
            continue;
        }
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 60.0);
        EXPECT_NE(rt.find("line longer than 65536 characters"), std::string::npos) << rt;
        EXPECT_NE(rt.find("in section \"SLAB INPUT FILE\", line 1"), std::string::npos) << rt;
        EXPECT_NE(rt.find("flexcap-run.slab"), std::string::npos) << rt;
        EXPECT_LT(rt.size(), 20000u);
    }
}

}  // namespace
}  // namespace kaldo::test
