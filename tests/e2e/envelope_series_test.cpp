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
#include <cmath>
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
// lines after it (the share of the load a partial state carries under the failure at the last load tried
// beyond it, failed piles, analyses an envelope leaves out), each without the blanks around it.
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
        if ((startsWith(t, "LOAD CASE") || startsWith(t, "LOAD COMB")) && t.find(" : ") != std::string::npos) {
            heading = t;
            envelope = t.find("ENV :") != std::string::npos;
            continue;
        }
        // The title and the banners come before the first heading.
        if (heading.empty() || t.empty() || t == "ANALYSIS DUE TO TOTAL LOAD" || t == "ANALYSIS TO NOT RUN") continue;
        if (t[0] >= '0' && t[0] <= '9') {
            out.push_back({heading, t, {}});
        } else if (!out.empty() && out.back().heading == heading &&
                   (startsWith(t, "FAILED") || startsWith(t, "WITHOUT") || startsWith(t, "PILES IN FAILURE") ||
                    startsWith(t, "SOLUTION AT"))) {
            out.back().after.push_back(t);
        } else if (envelope && (t == "MINIMUM ENVELOPE" || t == "MAXIMUM ENVELOPE")) {
            heading += " " + t;
        }
    }
    return out;
}

HostReports runInput(const fs::path& input, const std::vector<fs::path>& beside = {}) {
    return runReports(input.stem().string(), WorkDir::readPath(input), beside);
}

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
        {fixturePath("nine-precast-lateral-past-capacity.inp"), {6}},
        {fixturePath("envelope-first-case-partial.inp"), {2, 1}},
        {fixturePath("envelope-first-case-out-of-balance-si.inp"), {3, 1}},
        {fixturePath("wall-footing-plane-x3-envelopes.inp"), {1, 6}},
        {fs::path(KALDO_CASES_DIR) / "lateral-overload-singular" / "lateral-overload-singular.inp", {7, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.filename().string());
        const HostReports r = runInput(c.input);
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
                EXPECT_NE(std::find(entry.begin(), note, "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *"), note);
            }
        }
        for (int code : c.codes) EXPECT_NE(std::find(seen.begin(), seen.end(), code), seen.end()) << code;
    }
}

// The sections of a pile results file, one per analysis or envelope: the rows of numbers after the
// headings of the cap's load and displacement and of each pile's head values (global, then local), and
// each pile's along-pile table, node by node, the quantities its column flags show by number (NaN for
// one it leaves out).
struct Section {
    std::string heading;
    std::vector<std::vector<double>> head;
    std::vector<std::vector<std::vector<double>>> alongPile;  // [pile][node][quantity 1..25]
};

std::vector<Section> pileSections(const std::string& pile) {
    std::vector<Section> out;
    const std::vector<std::string> ls = lines(pile);
    for (std::size_t i = 0; i < ls.size(); ++i) {
        const std::string t = trim(ls[i]);
        if ((startsWith(t, "LOAD CASE") || startsWith(t, "LOAD COMB")) && t.find(" : ") != std::string::npos) {
            out.push_back({t, {}, {}});
            continue;
        }
        if (out.empty() || i + 1 >= ls.size()) continue;
        Section& s = out.back();
        if (t == "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *" || t == "* DISPLACEMENT OF PILE CAP AT ORIGIN *" ||
            t == "* PILE TOP DISP. AND REACT. GLOBAL" || t == "* PILE TOP DISP. AND REACT. LOCAL") {
            s.head.push_back(lineNumbers(ls[i + 1]));
        } else if (t == "* EFFECTS FOR LATERALLY LOADED PILE *") {
            const std::vector<double> flags = lineNumbers(ls[i + 1]);
            if (flags.size() != 26) continue;
            std::vector<int> shown;
            for (int q = 1; q <= 25; ++q)
                if (flags[static_cast<std::size_t>(q)] > 0) shown.push_back(q);
            auto& table = s.alongPile.emplace_back();
            for (std::size_t k = i + 2; k < ls.size(); ++k) {
                const std::vector<double> row = lineNumbers(ls[k]);
                if (row.size() != shown.size() + 1) break;
                std::vector<double> node(26, std::nan(""));
                node[0] = row[0];
                for (std::size_t c = 0; c < shown.size(); ++c) node[static_cast<std::size_t>(shown[c])] = row[c + 1];
                table.push_back(node);
            }
        }
    }
    return out;
}

// Why the envelope's heading says an analysis with this status is left out.
std::string expectedWhy(const Status& s, bool hasResults) {
    if (!hasResults) return s.code() == 7 ? "(SINGULAR STIFFNESS MATRIX" : "(NOT CONVERGED";
    // A partial state kept under a failure at the last load tried is left out as a partial load is.
    if (!s.after.empty() && startsWith(s.after.front(), "SOLUTION AT")) return "(PARTIAL LOAD";
    switch (s.code()) {
        case 2: return "(PARTIAL LOAD";
        case 3: return "(NO CONVERGENCE ON PILE CAP";
        default: return "(FAILED PILES";
    }
}

// Every envelope of the run against the analyses of its series: the values of the analyses that carried
// their whole load, their extremes value by value; the analyses left out named, with why.
void checkEnvelopes(const HostReports& r, int envelopesExpected) {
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
        std::vector<const Section*> complete;
        std::vector<std::string> leftOut;
        for (const Section& a : sections) {
            if (a.heading.find("ENV :") != std::string::npos || startsWith(a.heading, "LOAD COMB") != comb) continue;
            auto st = byHeading.find(a.heading);
            ASSERT_NE(st, byHeading.end()) << a.heading;
            if (st->second->code() == 9) continue;  // not asked for
            if (st->second->code() == 1)
                complete.push_back(&a);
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
            for (const Section& a : sections) hasResults = hasResults || (a.heading == h && !a.head.empty());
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
        // Value by value: the extreme over the analyses that carried their whole load. An along-pile value
        // is held against them where every one of their tables shows its quantity.
        auto extreme = [&](auto value) {
            double e = value(complete.front());
            for (const Section* a : complete) e = minimum ? std::min(e, value(a)) : std::max(e, value(a));
            return e;
        };
        ASSERT_EQ(env.head.size(), complete.front()->head.size());
        for (const Section* a : complete) ASSERT_EQ(a->head.size(), env.head.size()) << a->heading;
        for (std::size_t i = 0; i < env.head.size(); ++i)
            for (std::size_t j = 0; j < env.head[i].size(); ++j) {
                for (const Section* a : complete) ASSERT_EQ(a->head[i].size(), env.head[i].size()) << a->heading;
                ASSERT_EQ(env.head[i][j], extreme([&](const Section* a) { return a->head[i][j]; }))
                    << "row " << i << " value " << j;
            }
        std::size_t compared = 0;
        ASSERT_EQ(env.alongPile.size(), complete.front()->alongPile.size());
        for (std::size_t p = 0; p < env.alongPile.size(); ++p)
            for (std::size_t k = 0; k < env.alongPile[p].size(); ++k)
                for (std::size_t q = 1; q <= 25; ++q) {
                    bool shown = !std::isnan(env.alongPile[p][k][q]);
                    for (const Section* a : complete)
                        shown = shown && a->alongPile.size() == env.alongPile.size() &&
                                a->alongPile[p].size() == env.alongPile[p].size() && !std::isnan(a->alongPile[p][k][q]);
                    if (!shown) continue;
                    ASSERT_EQ(env.alongPile[p][k][q], extreme([&](const Section* a) { return a->alongPile[p][k][q]; }))
                        << "pile " << p + 1 << " node " << k << " quantity " << q;
                    ++compared;
                }
        EXPECT_GT(compared, 0u);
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
        {fixturePath("nine-precast-five-combinations-one-fails.inp"), 2},
        // The first case stops at part of its load (code 2): the second alone makes the envelopes.
        {fixturePath("envelope-first-case-partial.inp"), 2},
        // The first case, held to two iterations of the cap, ends without convergence (code 3).
        {fixturePath("envelope-first-case-out-of-balance-si.inp"), 2},
        // A plane run whose second case fails on its piles with tables: its first case alone.
        {fixturePath("wall-footing-plane-x3-envelopes.inp"), 2},
        // A case that ends without results, in three dimensions.
        {fs::path(KALDO_CASES_DIR) / "axial-tz-giveup" / "axial-tz-giveup.inp", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.filename().string());
        const HostReports r = runInput(c.input);
        checkEnvelopes(r, c.envelopes);
    }
}

// A flexible cap's plate keeps its results to the slab's files: the envelopes hold no analysis, name the
// plate's analyses as left out and print no value (an envelope of zeros would read as a result).
TEST(Envelopes, OfAFlexibleCapNameThePlatesAnalysesAndPrintNoValues) {
    const HostReports r = runInput(fixturePath("flexcap-two-cases-with-envelopes.inp"),
                                   {fixturePath("flexcap-two-cases-with-envelopes.slab")});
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
    for (const Section& s : pileSections(r.pile)) EXPECT_TRUE(s.head.empty() && s.alongPile.empty()) << s.heading;
    for (const std::string* report : {&r.out, &r.sum}) {
        const std::string envs = report->substr(report->find("LOAD CASE ENV : 1"));
        EXPECT_EQ(envs.find("TABLE L"), std::string::npos);
        EXPECT_EQ(envs.find("TABLE M"), std::string::npos);
        EXPECT_NE(envs.find("** WARNING **  NO ANALYSIS OF THE SERIES ENTERS THIS ENVELOPE: IT HOLDS NO RESULTS"),
                  std::string::npos);
    }
    EXPECT_NE(r.host.out.find("but 2 envelopes leave analyses out (exit status 5)"), std::string::npos) << r.host.out;
}

// An example with lines replaced (line number, 1-based, to its new text; an empty text drops the line).
std::string exampleWith(const std::string& name, const std::map<int, std::string>& replace) {
    const std::vector<std::string> ls = lines(WorkDir::readPath(fs::path(KALDO_EXAMPLES_DIR) / (name + ".inp")));
    std::string out;
    for (int n = 1; n <= static_cast<int>(ls.size()); ++n) {
        const auto r = replace.find(n);
        if (r == replace.end())
            out += ls[n - 1] + "\n";
        else if (!r->second.empty())
            out += r->second + "\n";
    }
    return out;
}

// Case envelopes asked for over a series that asks for no analysis: no load case at all, its one case
// marked not to be analysed, or a flexible cap that only exports its plate model. The envelopes hold no
// results by the input's choice: their status line says that no analysis was asked for, the console says
// so, and the run exits with 0 (the run's every analysis that was asked for converged).
TEST(Envelopes, OfASeriesThatAskedForNoAnalysisLeaveTheExitStatusAt0) {
    const std::string flags = "1 1 1 0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1";
    std::map<int, std::string> noCase = {{8, "0 " + flags}};
    for (int n = 9; n <= 19; ++n) noCase[n] = "";
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> after;  // the lines after each envelope's status line
    };
    const Case cases[] = {
        {"no load case", exampleWith("concrete-pile-group", noCase), {}},
        {"its one case not analysed",
         exampleWith("concrete-pile-group", {{8, "1 " + flags}, {13, "2 5 1.0 0 0.0 0.0 0 1 0"}}), {}},
        {"a flexible cap's export",
         exampleWith("flexible-cap", {{4, "1 3 0 2 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0"}, {9, "1 " + flags}}),
         {"WITHOUT LOAD CASE : 1 (FLEXIBLE CAP: ONLY THE PLATE MODEL WAS EXPORTED)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostReports r = runReports("case", c.input);
        EXPECT_EQ(r.host.exit, 0) << r.host.out;
        int envelopes = 0;
        for (const Status& s : statuses(r.cst)) {
            if (s.heading.find("ENV :") == std::string::npos) continue;
            ++envelopes;
            EXPECT_EQ(s.line, "9 NOT CALCULATED, NO ANALYSIS WAS ASKED FOR") << s.heading;
            EXPECT_EQ(s.after, c.after) << s.heading;
        }
        EXPECT_EQ(envelopes, 2);
        EXPECT_NE(r.host.out.find("The load case envelopes hold no results: the input asks for no load case to be "
                                  "analysed"),
                  std::string::npos)
            << r.host.out;
        EXPECT_NE(r.host.out.find("Analysis completed.\n"), std::string::npos) << r.host.out;
        EXPECT_EQ(r.host.out.find("leave analyses out"), std::string::npos) << r.host.out;
    }
}

}  // namespace
}  // namespace kaldo::test
