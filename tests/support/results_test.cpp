// The reader of the results report that the end-to-end tests check their numbers with.
#include "support/results.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kaldo::test {
namespace {

// The E-less exponent form keeps its sign after the mantissa, so "0.1234-100" is 0.1234e-100.
// Those two cases use EXPECT_DOUBLE_EQ, which allows a few units in the last place instead of
// exact equality. A row of asterisks and a unit word such as "KN" both read as NaN, not zero.
TEST(TestSupport, ReadsPrintedNumbersInEveryForm) {
    EXPECT_EQ(readNumber("4000.00"), 4000.0);
    EXPECT_EQ(readNumber("-1.88580E-18"), -1.8858e-18);
    EXPECT_EQ(readNumber("0.00000"), 0.0);
    EXPECT_DOUBLE_EQ(readNumber("0.1234-100"), 0.1234e-100);
    EXPECT_DOUBLE_EQ(readNumber("-0.5+101"), -0.5e101);
    EXPECT_TRUE(std::isnan(readNumber("*************")));
    EXPECT_TRUE(std::isnan(readNumber("KN")));
}

// The cap table and the pile tables of each case are read; an envelope's tables are not a case.
TEST(TestSupport, ReadsCasesButNotEnvelopes) {
    // One case with a cap table and one pile, then an envelope heading followed by a pile table
    // whose 9999 force must not be read into anything, then a combination heading with no tables
    // after it.
    const std::string report =
        "     LOAD CASE :     1\n"
        "           VERT. LOAD,  KN    HOR. LOAD Y,  KN   HOR. LOAD Z,  KN\n"
        "                 4000.00            0.00000            0.00000 \n"
        "\n"
        "          MOMENT X , KN- M    MOMENT Y, KN- M    MOMENT Z, KN- M\n"
        "                 1.00000            2.00000            3.00000 \n"
        "            VERTICAL , M      HORIZONTAL Y, M     HORIZONTAL Z, M\n"
        "             1.00000E-02       -1.88580E-18            0.00000 \n"
        "          ANGLE ROT. X,RAD    ANGLE ROT. Y,RAD    ANGLE ROT. Z,RAD\n"
        "             9.09128E-37            0.00000        2.34830E-19 \n"
        "       * PILE GROUP *     7\n"
        "      DISP. X, M   DISP. Y, M   DISP. Z, M   ROT. X,RAD   ROT. Y,RAD   ROT. Z,RAD\n"
        "      1.0000E-02          1.0          2.0          3.0          4.0          5.0 \n"
        "      FOR. X, KN   FOR. Y, KN   FOR. Z, KN  MOM X, KN- M MOM Y, KN- M MOM Z, KN- M\n"
        "          1000.0          6.0          7.0          8.0          9.0         10.0 \n"
        "      DISP. x, M   DISP. y, M   DISP. z, M   ROT. x,RAD   ROT. y,RAD   ROT. z,RAD\n"
        "            11.0         12.0         13.0         14.0         15.0         16.0 \n"
        "       AXIAL, KN   LAT. y, KN   LAT. z, KN  MOM x, KN- M MOM y, KN- M MOM z, KN- M\n"
        "            17.0         18.0         19.0         20.0         21.0  *********** \n"
        "     LOAD CASE ENV : 1\n"
        "       * PILE GROUP *     1\n"
        "      FOR. X, KN   FOR. Y, KN   FOR. Z, KN  MOM X, KN- M MOM Y, KN- M MOM Z, KN- M\n"
        "          9999.0          0.0          0.0          0.0          0.0          0.0 \n"
        "     LOAD COMB. :     2\n";
    std::vector<CaseResults> cases = readResults(report);
    // Two cases, not three: "LOAD CASE ENV" does not start a case, and its pile group is not added
    // to case 1, which is why piles.size() is 1 below.
    ASSERT_EQ(cases.size(), 2u);
    // The heading's leading spaces are dropped, but the spaces inside it are kept as printed.
    EXPECT_EQ(cases[0].heading, "LOAD CASE :     1");
    // The row of three loads fills places 1 to 3 and the row of three moments fills places 4 to 6:
    // 4000, 0, 0, then 1, 2, 3.
    EXPECT_EQ(cases[0].capLoad, (Six{4000.0, 0.0, 0.0, 1.0, 2.0, 3.0}));
    // The exponent values must equal their literals exactly, so -1.88580E-18 is checked against
    // -1.8858e-18 with EXPECT_EQ.
    EXPECT_EQ(cases[0].capDisp, (Six{1.0e-2, -1.8858e-18, 0.0, 9.09128e-37, 0.0, 2.3483e-19}));
    ASSERT_EQ(cases[0].piles.size(), 1u);
    const PileTop& p = cases[0].piles[0];
    // The pile number is the integer at the end of the "* PILE GROUP *" line.
    EXPECT_EQ(p.pile, 7);
    // The four pile tables arrive in a fixed order: global displacements, global forces, local
    // displacements (lowercase x, y, z), and local forces (headed AXIAL).
    EXPECT_EQ(p.globalDisp, (Six{1.0e-2, 1.0, 2.0, 3.0, 4.0, 5.0}));
    EXPECT_EQ(p.globalForce, (Six{1000.0, 6.0, 7.0, 8.0, 9.0, 10.0}));
    EXPECT_EQ(p.localDisp, (Six{11.0, 12.0, 13.0, 14.0, 15.0, 16.0}));
    EXPECT_EQ(p.localForce[4], 21.0);
    // The asterisk field in the last column reads as NaN, while 21.0 beside it still lands in
    // place 5, so one unreadable field does not shift the row.
    EXPECT_TRUE(std::isnan(p.localForce[5]));
    EXPECT_EQ(cases[1].heading, "LOAD COMB. :     2");
    // A combination heading with nothing after it still yields a case, with an empty pile list.
    EXPECT_TRUE(cases[1].piles.empty());
}

// A plane report: the cap's vertical and horizontal load and moment, and each pile top's displacements
// and forces in one row, go to places 1, 2 and 6.
TEST(TestSupport, ReadsAPlaneReport) {
    // A plane report has three-column cap rows and seven-column pile rows that carry SLOPE and
    // STRESS.
    const std::string report =
        "     LOAD CASE :     1\n"
        "             VERT. LOAD, LBS    HORI. LOAD, LBS    MOMENT,LBS-IN\n"
        "                     1650.00           20.0000           30.0000 \n"
        "                VERTICAL,IN      HORIZONTAL,IN     ROTATION,RAD\n"
        "                 8.72843E-05       1.05421E-10      -1.03910E-06 \n"
        "       * PILE GROUP *     2\n"
        "        DISP.X,IN   DISP.Y,IN     SLOPE     FOR.X,LBS   FOR.Y,LBS   BM,LBS-IN   STRESS,LBS/IN**2\n"
        "        1.2469E-05  1.0542E-10 -1.0391E-06      33.000      0.3379 -5.9156E-18          0.8941 \n"
        "        DISP.x,IN   DISP.y,IN     SLOPE     AXIAL,LBS    LAT,LBS    BM,LBS-IN   STRESS,LBS/IN**2\n"
        "        2.0000E-05  3.0000E-10 -1.0391E-06      34.000      0.5000      7.0000          0.8941 \n";
    std::vector<CaseResults> cases = readResults(report);
    ASSERT_EQ(cases.size(), 1u);
    // The vertical load 1650 and the horizontal load 20 go to places 1 and 2, and the moment 30
    // goes to place 6. Places 3 to 5 stay 0.
    EXPECT_EQ(cases[0].capLoad, (Six{1650.0, 20.0, 0.0, 0.0, 0.0, 30.0}));
    EXPECT_EQ(cases[0].capDisp, (Six{8.72843e-05, 1.05421e-10, 0.0, 0.0, 0.0, -1.0391e-06}));
    ASSERT_EQ(cases[0].piles.size(), 1u);
    const PileTop& p = cases[0].piles[0];
    EXPECT_EQ(p.pile, 2);
    // Of the seven pile columns, DISP.X, DISP.Y and SLOPE go to places 1, 2 and 6. In the force
    // rows, FOR.X, FOR.Y and BM go to the same places, and the STRESS value 0.8941 is kept
    // nowhere.
    EXPECT_EQ(p.globalDisp, (Six{1.2469e-05, 1.0542e-10, 0.0, 0.0, 0.0, -1.0391e-06}));
    EXPECT_EQ(p.globalForce, (Six{33.0, 0.3379, 0.0, 0.0, 0.0, -5.9156e-18}));
    EXPECT_EQ(p.localDisp, (Six{2.0e-05, 3.0e-10, 0.0, 0.0, 0.0, -1.0391e-06}));
    EXPECT_EQ(p.localForce, (Six{34.0, 0.5, 0.0, 0.0, 0.0, 7.0}));
}

}  // namespace
}  // namespace kaldo::test
