// End to end: the load cases and combinations of a flexible cap. Each is analysed on its own load (put
// in place of the cap's load the plate model holds) and gets its own verdict; the loads a user adds to
// the model act in every one of them; a failed export leaves the plate model and the keyword model file
// as they were.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "e2e/slablisting.h"
#include "io/format.h"
#include "support/filelimit.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

// Exports the plate model of the input (switch 2) as STEM.slab, then runs it (switch 1).
HostOutcome exportAndRun(WorkDir& dir, const std::string& stem, const std::string& input) {
    dir.write(stem + ".inp", withSwitch(input, 2));
    const HostOutcome e = runHostIn(dir, stem + ".inp");
    EXPECT_EQ(e.exit, 0) << e.out;
    dir.write(stem + ".inp", withSwitch(input, 1));
    return runHostIn(dir, stem + ".inp");
}

// The part of a text (the slab listing, the case status file) that belongs to one analysis: from its
// heading ("LOAD CASE :     2", "LOAD COMB. :     1") to the next heading of either kind.
std::string partOf(const std::string& text, const std::string& kind, int n) {
    const std::string head = kind + " :" + io::fmtI(6, n) + "\n";
    const size_t at = text.find(head);
    if (at == std::string::npos) return "";
    size_t next = std::string::npos;
    for (const char* k : {"LOAD CASE :", "LOAD COMB. :"}) next = std::min(next, text.find(k, at + head.size()));
    return text.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

// The resultant of the pile-head reactions at the cap origin, in the group's axes: forces along X, Y, Z
// and moments about them. A head force (FX, FY, FZ) at (0, Y, Z) has the moment (Y FZ - Z FY, Z FX,
// -Y FX).
std::array<double, 6> resultant(const std::vector<SlabPile>& heads, const std::vector<std::array<double, 2>>& at) {
    std::array<double, 6> s{};
    for (size_t i = 0; i < heads.size() && i < at.size(); ++i) {
        const double* f = heads[i].reaction;
        const double Y = at[i][0], Z = at[i][1];
        for (size_t k = 0; k < 6; ++k) s[k] += f[k];
        s[3] += Y * f[2] - Z * f[1];
        s[4] += Z * f[0];
        s[5] -= Y * f[0];
    }
    return s;
}

// The load of a case as the input gives it (X, Y, moment Z, Z, moment Y, moment X) in the group's
// order (X, Y, Z, moments about X, Y, Z).
std::array<double, 6> groupOrder(const std::array<double, 6>& in) { return {in[0], in[1], in[3], in[5], in[4], in[2]}; }

// Holds the resultant of the heads to a load as the group's balance rule does: forces, and moments over
// the lever arm, within a per cent of the load's size.
void expectBalances(const std::array<double, 6>& heads, const std::array<double, 6>& load, double lever,
                    const std::string& what) {
    double size = 0.0;
    for (size_t k = 0; k < 6; ++k) size += std::pow(k < 3 ? load[k] : load[k] / lever, 2);
    size = std::sqrt(size);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(heads[k], load[k], 0.01 * size) << what << ", force " << k;
    for (size_t k = 3; k < 6; ++k) EXPECT_NEAR(heads[k], load[k], 0.01 * size * lever) << what << ", moment " << k - 3;
}

// ---- The 2 x 2 group of tests/cases/flexcap-run ------------------------------------------------------
// A 4 m plate, 1 m thick (E = 3e7 kPa), on four piles at Y, Z = +-1.5 m whose curves are linear to
// 0.1 m and 10,000 kN, in linear soil: every load here is carried whole in one step, and the heads'
// reactions balance it.
const std::vector<std::array<double, 2>> HEADS4 = {{-1.5, -1.5}, {1.5, -1.5}, {-1.5, 1.5}, {1.5, 1.5}};

std::string runCase() { return WorkDir::readPath(fs::path(KALDO_CASES_DIR) / "flexcap-run" / "flexcap-run.inp"); }

// The load case block of tests/cases/flexcap-run with the loads (input order) and name of one's own.
std::string caseBlock(const std::string& name, const std::array<double, 6>& in) {
    std::ostringstream s;
    s << "0 0 1 1 1 100 100\n1.0E-6 1.0E-6 1.0 0.5\n" << name << "\n0 0 0 0 0 0 0 0\n1 1 1.0 0 0.0 0.0 0 0 0\n0\n"
      << "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n";
    for (double v : in) s << v << " ";
    s << "0.0 0.0 0.0\n0\n0\n";
    return s.str();
}

// A combination of cases, each term a case and its factor.
std::string combinationBlock(const std::string& name, const std::vector<std::pair<int, double>>& terms) {
    std::ostringstream s;
    s << "0 0 1 1 1 100 100\n1.0E-6 1.0E-6 1.0 0.5\n" << name << "\n1.0 1.0 " << terms.size()
      << "\n1 1 0 0.0 0.0 0 0 0\n0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n" << terms.size() << "\n";
    for (const auto& [c, f] : terms) s << c << " " << f << "\n";
    return s.str();
}

// The flexcap-run input with these cases and combinations in place of its one case.
std::string withCases(const std::vector<std::string>& cases, const std::vector<std::string>& combinations) {
    std::string t = runCase();
    const size_t from = t.find("LOAD CASES\n"), to = t.find("DISTRIBUTED LOADS");
    std::string block = "LOAD CASES\n" + std::to_string(cases.size()) + " 0 1 1 0\n";
    for (const std::string& c : cases) block += c;
    block += "LOAD COMBINATIONS\n" + std::to_string(combinations.size()) + " 0 1 1 0\n";
    for (const std::string& c : combinations) block += c;
    t.replace(from, to - from, block);
    return t;
}

// Three cases at different loads (one with a moment about the vertical, two without) and two
// combinations of them, in both orders of the combinations: the model the export leaves holds the
// load of the last combination, with the in-plane loads of a moment about the vertical or without
// them. Every case and combination is analysed on its own load: its heads balance it, component by
// component (the load of a combination is the sum of its cases' loads times their factors).
TEST(FlexibleCapCases, EachCaseAndCombinationCarriesItsOwnLoad) {
    const std::array<double, 6> in[3] = {{4000.0, 150.0, -90.0, 40.0, 300.0, -200.0},
                                         {2000.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                                         {1000.0, -100.0, 60.0, 80.0, -150.0, 0.0}};
    const std::vector<std::pair<int, double>> combs[2] = {{{2, 1.2}, {3, 1.0}}, {{1, 0.9}, {3, 1.5}}};
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "the combination with a moment about the vertical first" : "that combination last");
        const std::vector<std::pair<int, double>>& c1 = combs[swapped ? 1 : 0];
        const std::vector<std::pair<int, double>>& c2 = combs[swapped ? 0 : 1];
        const std::string input = withCases({caseBlock("Case one", in[0]), caseBlock("Case two", in[1]),
                                             caseBlock("Case three", in[2])},
                                            {combinationBlock("Comb one", c1), combinationBlock("Comb two", c2)});
        WorkDir dir;
        const HostOutcome r = exportAndRun(dir, "cap", input);
        ASSERT_EQ(r.exit, 0) << r.out << dir.read("cap.run");
        const std::string cst = dir.read("cap.cst"), listing = dir.read("cap.slablst");
        auto check = [&](const std::string& kind, int n, const std::array<double, 6>& load) {
            const std::string what = kind + " " + std::to_string(n);
            EXPECT_TRUE(holds(partOf(cst, kind, n), "    1 ANALYSIS COMPLETED")) << what << "\n" << cst;
            const std::vector<SlabPile> heads = slabPiles(partOf(listing, kind, n));
            ASSERT_EQ(heads.size(), 4u) << what;
            expectBalances(resultant(heads, HEADS4), load, 2.0, what);
        };
        std::array<double, 6> caseLoad[3];
        for (int c = 0; c < 3; ++c) {
            caseLoad[c] = groupOrder(in[c]);
            check("LOAD CASE", c + 1, caseLoad[c]);
        }
        int n = 0;
        for (const auto* terms : {&c1, &c2}) {
            std::array<double, 6> load{};
            for (const auto& [c, f] : *terms)
                for (size_t k = 0; k < 6; ++k) load[k] += f * caseLoad[c - 1][k];
            check("LOAD COMB.", ++n, load);
        }
    }
}

// The model as a user edits it: a load of 500 kN down added at Y = 0.5, Z = 1 m (the slab's x = 1,
// y = 0.5, its z up) after the cap's load. It acts in every case, each under its own load at the
// cap. A model whose first concentrated load is the user's, not the cap's, has no place for a case's
// load: the run stops (115) naming the case, and reports nothing completed; unless the case has no load
// at the cap, when the model's own loads are analysed as they stand.
TEST(FlexibleCapCases, AnEditedModelsAddedLoadActsInEveryCase) {
    const std::array<double, 6> in[2] = {{4000.0, 150.0, -90.0, 40.0, 300.0, -200.0}, {1500.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
    const std::string input = withCases({caseBlock("Case one", in[0]), caseBlock("Case two", in[1])}, {});
    WorkDir dir;
    dir.write("cap.inp", withSwitch(input, 2));
    ASSERT_EQ(runHostIn(dir, "cap.inp").exit, 0);
    const std::string exported = dir.read("cap.slab");
    // The control record's NCLOD (1: the last case has no moment about the vertical) and the load record.
    const std::string count = "       1       0       0       0       4       1";
    const std::string added = "  0.10000E+01  0.50000E+00  0.00000E+00  0.00000E+00 -0.50000E+03  0.00000E+00  "
                              "0.00000E+00  0.00000E+00\n";
    const std::string capLoad = "  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00 -0.15000E+04";
    const size_t loadAt = exported.find(capLoad);
    ASSERT_NE(loadAt, std::string::npos) << exported;
    const size_t afterLoad = exported.find('\n', loadAt) + 1;
    std::string edited = replaced(exported, count, "       2       0       0       0       4       1");
    edited.insert(afterLoad, added);
    dir.write("cap.slab", edited);
    dir.write("cap.inp", withSwitch(input, 1));
    const HostOutcome r = runHostIn(dir, "cap.inp");
    ASSERT_EQ(r.exit, 0) << r.out << dir.read("cap.run");
    // The added load: 500 kN down (X) at Y = 0.5, Z = 1: moments (0, Z FX, -Y FX) = (0, 500, -250).
    const std::array<double, 6> extra = {500.0, 0.0, 0.0, 0.0, 500.0, -250.0};
    const std::string listing = dir.read("cap.slablst");
    for (int c = 1; c <= 2; ++c) {
        std::array<double, 6> load = groupOrder(in[c - 1]);
        for (size_t k = 0; k < 6; ++k) load[k] += extra[k];
        const std::vector<SlabPile> heads = slabPiles(partOf(listing, "LOAD CASE", c));
        ASSERT_EQ(heads.size(), 4u) << c;
        expectBalances(resultant(heads, HEADS4), load, 2.0, "case " + std::to_string(c));
    }

    // The user's load in place of the cap's.
    std::string own = exported;
    own.replace(loadAt, exported.find('\n', loadAt) + 1 - loadAt, added);
    dir.write("cap.slab", own);
    const HostOutcome refused = runHostIn(dir, "cap.inp");
    EXPECT_EQ(refused.exit, 115) << refused.out;
    EXPECT_TRUE(holds(dir.read("cap.run"), "THE LOAD OF LOAD CASE 1 CANNOT BE ANALYSED")) << dir.read("cap.run");
    EXPECT_FALSE(holds(dir.read("cap.cst"), "ANALYSIS COMPLETED")) << dir.read("cap.cst");

    // Without a load at the cap, the model's own load is the case's whole load.
    const std::string unloaded = withCases({caseBlock("No load at the cap", {0, 0, 0, 0, 0, 0})}, {});
    dir.write("cap.inp", withSwitch(unloaded, 1));
    const HostOutcome alone = runHostIn(dir, "cap.inp");
    ASSERT_EQ(alone.exit, 0) << alone.out << dir.read("cap.run");
    const std::vector<SlabPile> heads = slabPiles(dir.read("cap.slablst"));
    ASSERT_EQ(heads.size(), 4u);
    expectBalances(resultant(heads, HEADS4), extra, 2.0, "the model's own load");
}

// ---- A working load and four times it -----------------------------------------------------------------
// tests/fixtures/flexcap-working-and-overload.inp: a 3.66 m plate, 1.22 m thick, on eight fixed 610 mm
// pipes 18 m long in clay over sand (a 6 x 6 mesh), case 1 at four times the working load (21,351 kN
// down, 1,423 kN along Y, 3,254 kN m about Z, -5,423 kN m about Y), case 2 at the working load. Every case
// was analysed on the load of the last one the export wrote: both completed, or both stopped short. Each
// case now gets the verdict it gets as the only case of the input, in either order: the working load
// completes with its heads carrying it, the overload stops at a share of its load with the piles in
// failure named, its heads carrying that share.
TEST(FlexibleCapCases, TheWorkingLoadAndTheOverloadEachGetTheirOwnVerdictInEitherOrder) {
    const std::string input = WorkDir::readPath(fs::path(KALDO_FIXTURES_DIR) / "flexcap-working-and-overload.inp");
    const size_t first = input.find("0 0 1 1 0 100 100\n"), second = input.find("0 0 1 1 0 100 100\n", first + 1);
    const size_t end = input.find("LOAD COMBINATIONS");
    const std::string head = input.substr(0, input.find("LOAD CASES\n"));
    const std::string tail = input.substr(end);
    const std::string blocks[2] = {input.substr(first, second - first), input.substr(second, end - second)};
    auto inputOf = [&](const std::vector<int>& cases) {
        std::string t = head + "LOAD CASES\n" + std::to_string(cases.size()) + " 0 0 0 0\n";
        for (int c : cases) t += blocks[c - 1];
        return t + tail;
    };
    const std::vector<std::array<double, 2>> heads8 = {{-0.4572, -1.3716}, {0.4572, -1.3716}, {-0.4572, -0.4572},
                                                       {0.4572, -0.4572},  {-0.4572, 0.4572}, {0.4572, 0.4572},
                                                       {-0.4572, 1.3716},  {0.4572, 1.3716}};
    const std::array<double, 6> load[2] = {groupOrder({21351.464, 1423.43094, 3253.96312, 0.0, -5423.27187, 0.0}),
                                           groupOrder({5337.86601, 355.857734, 813.49078, 0.0, -1355.81797, 0.0})};

    // Each case alone: its status line and the lines after it.
    std::string alone[2];
    for (int c = 1; c <= 2; ++c) {
        WorkDir dir;
        exportAndRun(dir, "plate", inputOf({c}));
        alone[c - 1] = partOf(dir.read("plate.cst"), "LOAD CASE", 1);
        ASSERT_FALSE(alone[c - 1].empty()) << dir.read("plate.run");
    }
    EXPECT_TRUE(holds(alone[1], "    1 ANALYSIS COMPLETED")) << alone[1];
    EXPECT_TRUE(holds(alone[0], "    2 SOLUTION AT")) << alone[0];
    EXPECT_TRUE(holds(alone[0], "PILES IN FAILURE:")) << alone[0];

    for (const std::vector<int>& order : {std::vector<int>{1, 2}, std::vector<int>{2, 1}}) {
        SCOPED_TRACE("case " + std::to_string(order[0]) + " first");
        WorkDir dir;
        const HostOutcome r = exportAndRun(dir, "plate", inputOf(order));
        EXPECT_EQ(r.exit, 5) << r.out;
        const std::string cst = dir.read("plate.cst"), listing = dir.read("plate.slablst");
        for (int n = 1; n <= 2; ++n) {
            const int c = order[static_cast<size_t>(n - 1)];
            // The status lines as alone, under this position's heading.
            std::string expected = alone[c - 1];
            expected.replace(0, expected.find('\n'), "LOAD CASE :" + io::fmtI(6, n));
            EXPECT_EQ(partOf(cst, "LOAD CASE", n), expected) << "case " << c;
            // The heads carry the load, or the share of it the status line reports.
            double share = 1.0;
            const size_t at = expected.find("SOLUTION AT");
            if (at != std::string::npos) share = std::stod(expected.substr(at + 11, 10)) / 100.0;
            std::array<double, 6> carried{};
            for (size_t k = 0; k < 6; ++k) carried[k] = share * load[c - 1][k];
            const std::vector<SlabPile> heads = slabPiles(partOf(listing, "LOAD CASE", n));
            ASSERT_EQ(heads.size(), 8u) << "case " << c;
            expectBalances(resultant(heads, heads8), carried, std::hypot(0.4572, 1.3716), "case " + std::to_string(c));
        }
    }
}

// ---- A failed export ----------------------------------------------------------------------------------
// tests/cases/flexcap-run's group exported on its plate of 2 x 2 elements, the model then edited by the
// user; the input then changed to a plate of 40 x 40 elements, whose plate model is some 350 kB and its
// keyword model file larger still, while the reports the run writes before the export stay below 40 kB.
// A limit on the size of the files the process may write (a full disk, as far as the export can tell)
// that falls short of the new plate model, or lies between the sizes of the two new files, stops the
// export before either file is replaced: the plate model and the keyword model file are as they were,
// byte for byte, no file the export began and no copy of the edited model is left, and the message
// names the file that could not be written and says that both are as they were.
TEST(FlexibleCapCases, AFailedExportLeavesBothModelFilesAsTheyWere) {
    const std::string small = withSwitch(runCase(), 2);
    const std::string large = replaced(small, "0.0 0.0 2 2 3.0e7 0.2", "0.0 0.0 40 40 3.0e7 0.2");
    uintmax_t sizes[2] = {0, 0};
    {
        WorkDir sized;
        sized.write("case.inp", large);
        sized.writeNames();
        ASSERT_EQ(sized.run(), 0);
        sizes[0] = sized.read("case.slab").size();
        sizes[1] = sized.read("case.slabkw").size();
    }
    ASSERT_GT(sizes[0], 100000u);
    ASSERT_LT(sizes[0], sizes[1]);
    WorkDir dir;
    dir.write("case.inp", small);
    dir.writeNames();
    ASSERT_EQ(dir.run(), 0);
    const std::string model = replaced(dir.read("case.slab"), "TEST OF KALDO5_FC", "MY EDITED MODEL");
    const std::string keyword = dir.read("case.slabkw");
    dir.write("case.inp", large);
    struct Limit {
        uintmax_t bytes;
        const char* file;
    };
    for (const Limit& l : {Limit{sizes[0] / 2, "case.slab"}, Limit{(sizes[0] + sizes[1]) / 2, "case.slabkw"}}) {
        SCOPED_TRACE(std::string("limit ") + std::to_string(l.bytes) + " bytes, within " + l.file);
        dir.write("case.slab", model);
        dir.write("case.slabkw", keyword);
        int status = 0;
        {
            FileSizeLimit limit(l.bytes);
            status = dir.run();
        }
        EXPECT_EQ(status, 105);
        EXPECT_EQ(dir.read("case.slab"), model);
        EXPECT_EQ(dir.read("case.slabkw"), keyword);
        for (const std::string& f : dir.files())
            EXPECT_TRUE(f.find("kaldo-new") == std::string::npos && f.find(".earlier") == std::string::npos) << f;
        const std::string rt = dir.read("case.run");
        EXPECT_TRUE(holds(rt, std::string(l.file) + "\" cannot be written: File too large")) << rt;
        EXPECT_TRUE(holds(rt, "case.slabkw are as they were before it")) << rt;
        for (const char* untrue : {"KEPT AS", "PLATE MODEL WRITTEN TO", "HELD THE NEW MODEL"})
            EXPECT_FALSE(holds(rt, untrue)) << rt;
    }
}

}  // namespace
}  // namespace kaldo::test
