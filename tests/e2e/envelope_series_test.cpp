// End to end, through the host: what the summary for all cases and the envelopes say of an analysis that
// did not carry its whole load.
//
// - The summary for all cases at the end of the summary report gives every load case and combination
//   that did not complete its case status line, with the lines naming its failed piles, exactly as the
//   case status file holds them; a case that completed has no note, and its entry is as before.
// - An envelope holds only the analyses of its series that carried their whole load: each value of the
//   minimum (maximum) envelope equals the smallest (largest) value of the analyses whose case status is
//   "1 ANALYSIS COMPLETED". Those values are read from the same run's pile results file (every value
//   with eight significant digits: the rounding of the printed values keeps their order, so the extreme
//   of the printed values is the printed extreme). Each analysis left out is named under the envelope's
//   headings with why, as its own status line says.
// - A flexible cap's analyses keep their results in the slab's files: its envelopes name them as left
//   out and print no values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/hostrun.h"
#include "support/workdir.h"

namespace fs = std::filesystem;

namespace kaldo::test {
namespace {

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// One analysis of the case status file: its heading ("LOAD CASE :     2"), its status line and the
// lines after it (failed piles, analyses an envelope leaves out), each without the blanks around it.
struct Status {
    std::string heading, line;
    std::vector<std::string> after;
    int code() const { return std::atoi(line.c_str()); }
};

std::vector<Status> statuses(const std::string& cst) {
    std::vector<Status> out;
    std::string heading;
    bool envelope = false;
    for (const std::string& raw : lines(cst)) {
        const std::string t = trim(raw);
        if (startsWith(t, "LOAD CASE") || startsWith(t, "LOAD COMB")) {
            heading = t;
            envelope = t.find("ENV :") != std::string::npos;
            continue;
        }
        if (t.empty() || t == "ANALYSIS DUE TO TOTAL LOAD" || t == "ANALYSIS TO NOT RUN") continue;
        if (t[0] >= '0' && t[0] <= '9') {
            out.push_back({heading, t, {}});
        } else if (!out.empty() && out.back().heading == heading &&
                   (startsWith(t, "FAILED") || startsWith(t, "WITHOUT") || startsWith(t, "PILES IN FAILURE"))) {
            out.back().after.push_back(t);
        } else if (envelope && (t == "MINIMUM ENVELOPE" || t == "MAXIMUM ENVELOPE")) {
            heading += " " + t;
        }
    }
    return out;
}

struct Run {
    HostOutcome host;
    std::string cst, sum, out, pile;
};

Run runInput(const fs::path& input, const std::vector<fs::path>& beside = {}) {
    WorkDir dir;
    const std::string stem = input.stem().string();
    fs::copy_file(input, dir / (stem + ".inp"));
    for (const fs::path& f : beside) fs::copy_file(f, dir / f.filename());
    Run r;
    r.host = runHostIn(dir, stem + ".inp");
    r.cst = dir.read(stem + ".cst");
    r.sum = dir.read(stem + ".sum");
    r.out = dir.read(stem + ".out");
    r.pile = dir.read(stem + ".pile");
    return r;
}

fs::path fixture(const std::string& name) { return fs::path(KALDO_FIXTURES_DIR) / name; }

// The entry of analysis "LOAD CASE :     n" (or "LOAD COMB :     n") of the summary for all cases: its
// lines, without their blanks around them, up to the next analysis or envelope.
std::vector<std::string> summaryEntry(const std::string& sum, const std::string& statusHeading) {
    const std::string all = sum.substr(sum.find("SUMMARY FOR LOAD CASES AND COMBINATIONS"));
    // The summary names a combination "LOAD COMB :", the case status file "LOAD COMB. :".
    std::string heading = statusHeading;
    if (startsWith(heading, "LOAD COMB. :")) heading = "LOAD COMB :" + heading.substr(12);
    std::vector<std::string> entry;
    bool in = false;
    for (const std::string& raw : lines(all)) {
        const std::string t = trim(raw);
        if (startsWith(t, "LOAD CASE :") || startsWith(t, "LOAD COMB :") || startsWith(t, "*****") ||
            t.find("ENV :") != std::string::npos) {
            if (in) break;
            in = t == heading;
            continue;
        }
        if (in) entry.push_back(t);
    }
    return entry;
}

TEST(EndSummary, EachCaseThatDidNotCompleteGivesItsStatusLine) {
    struct Case {
        fs::path input;
        std::vector<int> codes;  // the codes the run must show among its analyses
    };
    const Case cases[] = {
        {fixture("nine-precast-lateral-past-capacity.inp"), {6}},
        {fixture("ten-piles-uplift-second-case-partial.inp"), {1, 2}},
        {fixture("envelope-first-case-out-of-balance-si.inp"), {3, 1}},
        {fixture("nine-precast-five-combinations-one-fails.inp"), {1, 6}},
        {fixture("wall-footing-plane-x3.inp"), {6}},
        {fs::path(KALDO_CASES_DIR) / "lateral-overload-singular" / "lateral-overload-singular.inp", {7}},
        {fs::path(KALDO_CASES_DIR) / "axial-tz-giveup" / "axial-tz-giveup.inp", {1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.filename().string());
        const Run r = runInput(c.input);
        EXPECT_EQ(r.host.exit, 5) << r.host.out;
        std::vector<int> seen;
        for (const Status& s : statuses(r.cst)) {
            if (s.heading.find("ENV :") != std::string::npos) continue;
            SCOPED_TRACE(s.heading + "  " + s.line);
            seen.push_back(s.code());
            const std::vector<std::string> entry = summaryEntry(r.sum, s.heading);
            ASSERT_FALSE(entry.empty()) << "no entry in the summary for all cases";
            auto note = std::find_if(entry.begin(), entry.end(), [](const std::string& t) {
                return startsWith(t, "** NOT COMPLETED **") || startsWith(t, "** NO RESULTS **");
            });
            if (s.code() == 1) {
                EXPECT_EQ(note, entry.end()) << "a case that completed has no note";
                continue;
            }
            ASSERT_NE(note, entry.end()) << "the case has no note of its status";
            ASSERT_LT(note + 1, entry.end());
            EXPECT_EQ(note[1], "CASE STATUS : " + s.line);
            // Its failed piles, as the case status file names them, right after.
            for (std::size_t k = 0; k < s.after.size(); ++k) {
                ASSERT_LT(note + 2 + static_cast<long>(k), entry.end());
                EXPECT_EQ(note[2 + static_cast<long>(k)], s.after[k]);
            }
            // A case with results says so before its pile tables, right under its cap table.
            if (startsWith(*note, "** NOT COMPLETED **")) {
                const auto tableM = std::find(entry.begin(), entry.end(), "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
                EXPECT_LT(note, tableM);
                EXPECT_NE(std::find(entry.begin(), note, "* TABLE L *   COMPUTATION ON PILE CAP"), note);
            }
        }
        for (int code : c.codes) EXPECT_NE(std::find(seen.begin(), seen.end(), code), seen.end()) << code;
    }
}

// The sections of a pile results file: the heading of each analysis or envelope and every line of its
// section that is a row of numbers (the cap's load and displacement, each pile's head rows, its column
// flags and node rows), in order.
struct Section {
    std::string heading;
    std::vector<std::vector<double>> rows;
};

std::vector<Section> pileSections(const std::string& pile) {
    std::vector<Section> out;
    for (const std::string& raw : lines(pile)) {
        const std::string t = trim(raw);
        if (startsWith(t, "LOAD CASE") || startsWith(t, "LOAD COMB")) {
            if (t.find(" : ") != std::string::npos) out.push_back({t, {}});
            continue;
        }
        if (out.empty()) continue;
        std::vector<double> row = lineNumbers(raw);
        if (!row.empty()) out.back().rows.push_back(row);
    }
    return out;
}

// Why the envelope's heading says an analysis with this status is left out.
std::string expectedWhy(const Status& s, bool hasResults) {
    if (!hasResults) return s.code() == 7 ? "(SINGULAR STIFFNESS MATRIX" : "(NOT CONVERGED";
    switch (s.code()) {
        case 2: return "(PARTIAL LOAD";
        case 3: return "(NO CONVERGENCE ON PILE CAP";
        default: return "(FAILED PILES";
    }
}

// Every envelope of the run against the analyses of its series: the values of the analyses that carried
// their whole load, their extremes value by value; the analyses left out named, with why.
void checkEnvelopes(const Run& r, int envelopesExpected) {
    const std::vector<Status> all = statuses(r.cst);
    std::map<std::string, const Status*> byHeading;
    for (const Status& s : all) byHeading[s.heading] = &s;
    const std::vector<Section> sections = pileSections(r.pile);
    int envelopes = 0;
    for (const Section& env : sections) {
        const bool isEnv = env.heading.find("ENV :") != std::string::npos;
        if (!isEnv) continue;
        ++envelopes;
        SCOPED_TRACE(env.heading);
        const bool comb = startsWith(env.heading, "LOAD COMB");
        const bool minimum = env.heading.back() == '1';
        std::vector<std::vector<std::vector<double>>> complete;
        std::vector<std::string> leftOut;
        for (const Section& a : sections) {
            if (a.heading.find("ENV :") != std::string::npos || startsWith(a.heading, "LOAD COMB") != comb) continue;
            auto st = byHeading.find(a.heading);
            ASSERT_NE(st, byHeading.end()) << a.heading;
            if (st->second->code() == 9) continue;  // not asked for
            if (st->second->code() == 1)
                complete.push_back(a.rows);
            else
                leftOut.push_back(a.heading);
        }
        ASSERT_FALSE(complete.empty());
        // The envelope's status lines in the case status file.
        const std::string envHeading = env.heading + (minimum ? " MINIMUM ENVELOPE" : " MAXIMUM ENVELOPE");
        auto envStatus = byHeading.find(envHeading);
        ASSERT_NE(envStatus, byHeading.end()) << envHeading;
        const Status& es = *envStatus->second;
        EXPECT_EQ(es.line, leftOut.empty() ? "1 CALCULATED AND PRINTED" : "11 CALCULATED AND PRINTED, INCOMPLETE");
        for (const std::string& h : leftOut) {
            const Status& s = *byHeading.at(h);
            bool hasResults = false;
            for (const Section& a : sections) hasResults = hasResults || (a.heading == h && !a.rows.empty());
            const std::string number = trim(h.substr(h.find(':') + 1));
            const std::string why = expectedWhy(s, hasResults);
            bool named = false;
            for (const std::string& line : es.after) {
                if (!startsWith(line, comb ? "WITHOUT LOAD COMB. : " : "WITHOUT LOAD CASE : ")) continue;
                const std::string list = line.substr(line.find(':') + 2, line.find(" (") - line.find(':') - 2);
                bool listed = false;
                for (std::size_t a = 0; a <= list.size();) {
                    std::size_t b = list.find(", ", a);
                    if (b == std::string::npos) b = list.size();
                    listed = listed || list.substr(a, b - a) == number;
                    a = b + 2;
                }
                named = named || (listed && line.find(why) != std::string::npos);
            }
            EXPECT_TRUE(named) << h << " " << s.line << " is not named " << why;
        }
        // Value by value: the extreme over the analyses that carried their whole load.
        ASSERT_EQ(env.rows.size(), complete.front().size());
        for (const auto& a : complete) ASSERT_EQ(a.size(), env.rows.size());
        for (std::size_t i = 0; i < env.rows.size(); ++i) {
            ASSERT_EQ(env.rows[i].size(), complete.front()[i].size()) << "row " << i;
            for (std::size_t j = 0; j < env.rows[i].size(); ++j) {
                double expected = complete.front()[i][j];
                for (const auto& a : complete)
                    expected = minimum ? std::min(expected, a[i][j]) : std::max(expected, a[i][j]);
                ASSERT_EQ(env.rows[i][j], expected) << "row " << i << " value " << j;
            }
        }
    }
    EXPECT_EQ(envelopes, envelopesExpected);
}

TEST(Envelopes, HoldOnlyTheAnalysesThatCarriedTheirWholeLoad) {
    struct Case {
        fs::path input;
        int envelopes;
    };
    const Case cases[] = {
        // Five combinations, the fourth past the piles' capacity with tables (code 6).
        {fixture("nine-precast-five-combinations-one-fails.inp"), 2},
        // The second case stops at part of its load (code 2).
        {fixture("ten-piles-uplift-second-case-partial.inp"), 2},
        // The first case stops at part of its load: the second alone makes the envelopes.
        {fixture("envelope-first-case-partial.inp"), 2},
        // The first case's reported state does not balance its load (code 3).
        {fixture("envelope-first-case-out-of-balance-si.inp"), 2},
        // A case that ends without results, in three dimensions.
        {fs::path(KALDO_CASES_DIR) / "axial-tz-giveup" / "axial-tz-giveup.inp", 2},
        // The cases and the combinations of a plane run, all completed.
        {fs::path(KALDO_CASES_DIR) / "plane-pile-row" / "plane-pile-row.inp", 4},
        // Combinations of a run whose third case fails on its piles with tables.
        {fs::path(KALDO_CASES_DIR) / "si-combinations" / "si-combinations.inp", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.filename().string());
        const Run r = runInput(c.input);
        checkEnvelopes(r, c.envelopes);
    }
}

// A flexible cap's plate keeps its results to the slab's files: the envelopes hold no analysis, name the
// plate's analyses as left out and print no value (an envelope of zeros would read as a result).
TEST(Envelopes, OfAFlexibleCapNameThePlatesAnalysesAndPrintNoValues) {
    const Run r = runInput(fixture("flexcap-two-cases-with-envelopes.inp"), {fixture("flexcap-two-cases-with-envelopes.slab")});
    EXPECT_EQ(r.host.exit, 5) << r.host.out;
    int envelopes = 0;
    for (const Status& s : statuses(r.cst)) {
        if (s.heading.find("ENV :") == std::string::npos) {
            EXPECT_EQ(s.line, "1 ANALYSIS COMPLETED") << s.heading;
            continue;
        }
        ++envelopes;
        EXPECT_EQ(s.line, "12 NOT CALCULATED, IT HOLDS NO ANALYSIS") << s.heading;
        ASSERT_EQ(s.after.size(), 1u) << s.heading;
        EXPECT_TRUE(startsWith(s.after[0], "WITHOUT LOAD CASE : 1, 2 (SOLVED BY THE PLATE")) << s.after[0];
    }
    EXPECT_EQ(envelopes, 2);
    for (const Section& s : pileSections(r.pile)) EXPECT_TRUE(s.rows.empty()) << s.heading;
    for (const std::string* report : {&r.out, &r.sum}) {
        const std::string envs = report->substr(report->find("LOAD CASE ENV : 1"));
        EXPECT_EQ(envs.find("TABLE L"), std::string::npos);
        EXPECT_EQ(envs.find("TABLE M"), std::string::npos);
        EXPECT_NE(envs.find("** WARNING **  NO ANALYSIS OF THE SERIES ENTERS THIS ENVELOPE: IT HOLDS NO RESULTS"),
                  std::string::npos);
    }
    EXPECT_NE(r.host.out.find("but 2 envelopes leave analyses out (exit status 5)"), std::string::npos) << r.host.out;
}

}  // namespace
}  // namespace kaldo::test
