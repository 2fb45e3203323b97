/*
 * Tests the list-directed reader: a ListRecord is built on a LineSource and a section name, and
 * its targets are filled in order by >>. The record ends when it is destroyed, when a temporary's
 * expression ends, or at finish(), and the next record starts on a fresh line. Inputs come from
 * StringSource or from RawLines, which keeps each line's CR. The record also keeps a slash-ended
 * flag, can skip items, and reports to an optional RecordObserver through a RecordTrace. Faults
 * arrive as InputError with a kind, a section, a line and a quoted text. The round-trip test also
 * takes the field writers from io/format.h and checks that their output reads back.
 */
#include "io/listread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/format.h"

namespace kaldo::io {
namespace {

// Every record and fault check below uses this section name, so the section that the tests expect
// on an InputError is this exact text.
constexpr const char* kSection = "LOAD CASES";

// Lines handed over exactly as given, a trailing CR included: the reader must cut it itself.
class RawLines : public LineSource {
public:
    explicit RawLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // Each call copies the next stored line unchanged, so a trailing CR reaches the reader. It
    // returns false for good once every line has been handed over.
    bool nextLine(std::string& line) override {
        if (next_ == lines_.size()) return false;
        line = lines_[next_++];
        return true;
    }
    // The count of lines handed over so far. After the first nextLine it is 1, the same numbering
    // the faults expect from StringSource.
    long lineNumber() const override { return static_cast<long>(next_); }

private:
    std::vector<std::string> lines_;
    // Index of the next line to hand over, which is also the number already handed over.
    size_t next_ = 0;
};

// Reads n integers from one record of input, starting from -1 in every target.
std::vector<int> readInts(const std::string& input, int n, bool* ended = nullptr) {
    StringSource src(input);
    ListRecord r(src, kSection);
    // Each target starts at -1, so a target that a null value or a slash leaves alone shows up as
    // -1 in the result.
    std::vector<int> v(n, -1);
    for (int& x : v) r >> x;
    // Asked only after all n reads, so it tells whether a slash was met anywhere in them.
    if (ended) *ended = r.ended();
    return v;
}

std::string readText(const std::string& input) {
    StringSource src(input);
    ListRecord r(src, kSection);
    // The sentinel shows that a null value, such as a leading comma, leaves the text target
    // untouched.
    std::string s = "unchanged";
    r >> s;
    return s;
}

TEST(ListRead, SeparatorsAreBlanksTabsAndCommasWithBlanksAround) {
    const struct {
        const char* input;
        std::vector<double> want;
    } cases[] = {
        {"1 2 3", {1, 2, 3}},
        {"1,2,3", {1, 2, 3}},
        {"  1 ,  2 ,3  ", {1, 2, 3}},
        {"1\t2\t\t3", {1, 2, 3}},
        {"1 ,\t2\t, 3", {1, 2, 3}},
        {"1.5,-2 , 3e1", {1.5, -2, 30}},
        {"1,\n2\n\n3", {1, 2, 3}},  // line ends and a blank line are blanks
        {"1\n,2,3", {1, 2, 3}},     // a comma opening a line parts the items across the line end
    };
    for (const auto& c : cases) {
        StringSource src(c.input);
        ListRecord r(src, kSection);
        // Filled with -1.0 so that a value the reader failed to deliver cannot pass as a match.
        std::vector<double> got(c.want.size(), -1.0);
        for (double& x : got) r >> x;
        EXPECT_EQ(got, c.want) << "input: \"" << c.input << '"';
    }
}

TEST(ListRead, RecordRunsOverLinesAndNextRecordStartsOnTheNextLine) {
    StringSource src("1 2\n3\n4 5 99 junk 'x\n6 7\n8");
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    {
        ListRecord r(src, kSection);
        r >> a >> b >> c >> d >> e;
    }
    EXPECT_EQ(src.lineNumber(), 3);
    int f = 0;
    ListRecord(src, kSection) >> f;
    {
        ListRecord unread(src, kSection);  // reads nothing, so takes no line
    }
    int g = 0;
    ListRecord r3(src, kSection);
    r3 >> g;
    r3.finish();
    EXPECT_EQ((std::vector<int>{a, b, c, d, e, f, g}), (std::vector<int>{1, 2, 3, 4, 5, 6, 8}));
}

// Null values come from a comma with nothing before it or from r* with no value, and they leave
// targets as they were. A slash ends the record, so every read after it also leaves its target as
// it was.
TEST(ListRead, EmptyValuesAndSlashLeaveTargetsUnchanged) {
    const struct {
        const char* input;
        std::vector<int> want;
        bool ended;
    } cases[] = {
        {",2,3,4", {-1, 2, 3, 4}, false},
        {"1,,3,4", {1, -1, 3, 4}, false},
        {"1 , , 3 4", {1, -1, 3, 4}, false},
        {",,,4", {-1, -1, -1, 4}, false},
        {"1,\n,3 4", {1, -1, 3, 4}, false},
        {"1 2*, 4", {1, -1, -1, 4}, false},
        {"1 2* 4 5", {1, -1, -1, 4}, false},
        {"1 2/ 3 4", {1, 2, -1, -1}, true},
        {"1,2,/,3", {1, 2, -1, -1}, true},
        {"1,,/", {1, -1, -1, -1}, true},
        {"/ 1 2 3 4", {-1, -1, -1, -1}, true},
        {"1\n2 /\n3 4", {1, 2, -1, -1}, true},
        {"2*5/ 6", {5, 5, -1, -1}, true},
    };
    for (const auto& c : cases) {
        bool ended = false;
        EXPECT_EQ(readInts(c.input, 4, &ended), c.want) << "input: \"" << c.input << '"';
        EXPECT_EQ(ended, c.ended) << "input: \"" << c.input << '"';
    }
}

TEST(ListRead, SlashIgnoresTheRestOfItsLineAndLaterReads) {
    StringSource src("1 / 2 3\n4");
    int a = 0, b = 7;
    double x = 7.5;
    std::string s = "kept";
    {
        ListRecord r(src, kSection);
        // All four reads after the slash come back with their targets untouched, whatever their
        // type: int, double or text.
        r >> a >> b >> x >> s;
        r.skip(3);
        EXPECT_TRUE(r.ended());
    }
    int c = 0;
    ListRecord(src, kSection) >> c;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(x, 7.5);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(c, 4);
}

TEST(ListRead, RepeatsHandOutCopiesAcrossCallsAndTypes) {
    // 3*2 gives three copies. Two go to ints and the third goes to d1 as the real 2, so a repeat's
    // copies cross calls and target types. 2* gives two nulls that leave n1 and n2 at -1.
    StringSource src("3*2 2*2.5 2*'ab cd' 2* 9\nnext");
    int i1 = 0, i2 = 0;
    double d1 = 0, d2 = 0, d3 = 0;
    std::string s1, s2;
    int n1 = -1, n2 = -1, last = 0;
    ListRecord r(src, kSection);
    r >> i1 >> i2 >> d1 >> d2 >> d3 >> s1 >> s2 >> n1 >> n2 >> last;
    EXPECT_EQ((std::vector<int>{i1, i2, n1, n2, last}), (std::vector<int>{2, 2, -1, -1, 9}));
    EXPECT_EQ((std::vector<double>{d1, d2, d3}), (std::vector<double>{2, 2.5, 2.5}));
    EXPECT_EQ(s1, "ab cd");
    EXPECT_EQ(s2, "ab cd");
}

TEST(ListRead, SkipDropsItemsCountingEmptyValuesAndRepeats) {
    const struct {
        const char* input;
        int skip;
        int want;
    } cases[] = {
        {"1 2 3 4", 2, 3},
        {",,5", 2, 5},
        {"3*1 9", 3, 9},
        {"2*1 9", 1, 1},
        {"'a b' x\n7", 2, 7},
        {"1 / 5", 3, -1},
    };
    for (const auto& c : cases) {
        StringSource src(c.input);
        ListRecord r(src, kSection);
        int v = -1;
        // skip returns the record, so a read can chain straight on.
        r.skip(c.skip) >> v;
        EXPECT_EQ(v, c.want) << "input: \"" << c.input << "\", skip " << c.skip;
    }
}

// A D or d letter is an exponent, and a trailing comma or slash ends the item. Values below the
// smallest double read as zero. The last six cases give a sign and three digits with no letter,
// the form E and G write for exponents past 99.
TEST(ListRead, RealsTakeAnyDecimalOrExponentForm) {
    const struct {
        const char* input;
        double want;
    } cases[] = {
        {"2.5", 2.5},     {".5", 0.5},          {"5.", 5.0},        {"-.5e-3", -0.5e-3},
        {"+3", 3.0},      {"7", 7.0},           {"1.0D3", 1000.0},  {"1.0d-2", 0.01},
        {"2E5", 2e5},     {"3.25e+02", 325.0},  {"-0.0", -0.0},     {"1.5,", 1.5},
        {"1.5/", 1.5},    {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1e-400", 0.0},  {"0.00001e-320", 0.0},  // below the smallest double: read as zero
        // A three-digit exponent as the fixed-format writers print it, without its letter.
        {"0.10000-119", 1e-120}, {"-.12345+101", -0.12345e101}, {"1.2345678-100", 1.2345678e-100},
        {"+2.5+003", 2500.0},          {"5.-002", 0.05},              {"0.1-400", 0.0},
    };
    for (const auto& c : cases) {
        StringSource src(c.input);
        ListRecord r(src, kSection);
        // The -99 sentinel shows a read that left v alone.
        double v = -99;
        r >> v;
        EXPECT_EQ(v, c.want) << "input: \"" << c.input << '"';
    }
}

// Every real the engine's field writers print reads back as the value written, to the digits written:
// a plate model or a scratch file the engine wrote is read back by the same reader.
TEST(ListRead, EveryRealTheFieldWritersPrintReadsBackToItsDigits) {
    // The slab export writes E13.5: 1e-120 = 0.1 x 10^-119, and a three-digit exponent takes the place
    // of the letter.
    EXPECT_EQ(fmtE(13, 5, 1e-120), "  0.10000-119");
    // digits is the number of significant digits each field keeps. For 1PE15.6, scale 1 puts one
    // digit before the point and six after, so 7.
    const struct {
        const char* name;
        std::function<std::string(double)> write;
        int digits;  // significant digits the field keeps
    } writers[] = {
        {"E13.5", [](double v) { return fmtE(13, 5, v); }, 5},
        {"E12.4", [](double v) { return fmtE(12, 4, v); }, 4},
        {"1PE15.6", [](double v) { return fmtE(15, 6, v, 1); }, 7},
        {"G10.3", [](double v) { return fmtG(10, 3, v); }, 3},
        {"1PG18.8", [](double v) { return fmtG(18, 8, v, 1); }, 8},
    };
    // Magnitudes from 1e-300 to 1e300, each written with both signs. They include three-digit
    // exponents on both sides and zero. 9.99996e-100 sits just below a power of ten, so E12.4 and
    // E13.5 carry it into the next decade.
    const double values[] = {1.0e-300, 2.5e-250,  1.23456789e-120, 9.99996e-100, 1.0e-99,     3.14159265e-5,
                             0.5,      1.0,       2.71828183e10,   6.02214076e23, 9.87654321e99, 1.0e100,
                             4.4e150,  1.0e300, 0.0};
    for (const auto& w : writers) {
        for (const double magnitude : values) {
            for (const double v : {magnitude, -magnitude}) {
                const std::string text = w.write(v);
                StringSource src(text);
                ListRecord r(src, kSection);
                double back = -99;
                r >> back;
                // Half a unit of the last digit written: the field's decade sets the unit.
                const double unit = v == 0.0 ? 0.0 : std::pow(10.0, std::floor(std::log10(std::abs(v))) + 1 - w.digits);
                EXPECT_LE(std::abs(back - v), 0.5 * unit * (1 + 1e-9))
                    << w.name << " of " << v << " written as \"" << text << "\" read back as " << back;
            }
        }
    }
}

TEST(ListRead, IntegersTakeOptionalSignAndDigits) {
    const struct {
        const char* input;
        int want;
    } cases[] = {{"42", 42},        {"+7", 7},
                 {"-13", -13},      {"007", 7},
                 {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
    for (const auto& c : cases) EXPECT_EQ(readInts(c.input, 1)[0], c.want) << "input: \"" << c.input << '"';
}

// An unquoted word ends at a blank, a comma or a slash, and an apostrophe inside it is kept. A
// quoted text keeps blanks, commas and slashes. A doubled quote of the opening kind stands for one
// quote, and the other quote kind passes as is. A leading comma is a null, so the text keeps
// "unchanged".
TEST(ListRead, TextsAreWordsOrQuotedWithDoubledQuotes) {
    const struct {
        const char* input;
        const char* want;
    } cases[] = {
        {"PILE", "PILE"},
        {"  A12 next", "A12"},
        {"abc,def", "abc"},
        {"abc/def", "abc"},
        {"don't", "don't"},
        {"12.5", "12.5"},
        {"'ab cd'", "ab cd"},
        {"\"x, y / z\" w", "x, y / z"},
        {"'it''s'", "it's"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"'a\"b'", "a\"b"},
        {"''", ""},
        {"'  padded  ',", "  padded  "},
        {",'skipped'", "unchanged"},
    };
    for (const auto& c : cases) EXPECT_EQ(readText(c.input), c.want) << "input: \"" << c.input << '"';
}

TEST(ListRead, MixedItemsInOneRecord) {
    // One record mixes quoted text, an integer, a D-exponent real and a bare word. A comma and
    // blanks separate them the same way.
    StringSource src("'GROUP A' 3, 2.5D0 fixed");
    std::string name, mode;
    int n = 0;
    double h = 0;
    ListRecord(src, kSection) >> name >> n >> h >> mode;
    EXPECT_EQ(name, "GROUP A");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(h, 2.5);
    EXPECT_EQ(mode, "fixed");
}

TEST(ListRead, CrLfLineEndsAreCut) {
    StringSource src("1 2\r\nword\r\n'q'\r\nTITLE\r\n");
    int a = 0, b = 0;
    std::string w, q;
    ListRecord(src, kSection) >> a >> b;
    ListRecord(src, kSection) >> w;
    ListRecord(src, kSection) >> q;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(w, "word");
    EXPECT_EQ(q, "q");
    // The fixed-text reader cuts the CR as well and pads "TITLE" with blanks to 7 columns.
    EXPECT_EQ(readFixedText(src, 7, kSection), "TITLE  ");

    // RawLines passes each CR through, so the reader must cut it itself. Each of the four reads
    // sees a CR.
    RawLines raw({"5\r", "'x'\r", "y\r", "T\r"});
    int c = 0;
    std::string x, y;
    ListRecord(raw, kSection) >> c;
    ListRecord(raw, kSection) >> x;
    ListRecord(raw, kSection) >> y;
    EXPECT_EQ(c, 5);
    EXPECT_EQ(x, "x");
    EXPECT_EQ(y, "y");
    EXPECT_EQ(readFixedText(raw, 2, kSection), "T ");
}

TEST(ListRead, StringSourceSplitsLinesAndCountsThem) {
    StringSource src("a\n\nb c\n");
    std::string line;
    std::vector<std::string> got;
    while (src.nextLine(line)) got.push_back(line);
    // A trailing newline gives no empty last line, while a blank line in the middle is kept as "".
    EXPECT_EQ(got, (std::vector<std::string>{"a", "", "b c"}));
    EXPECT_EQ(src.lineNumber(), 3);
}

TEST(ListRead, FixedTextIsCutOrPaddedAndSkipRecordTakesOneLine) {
    StringSource src("PILE GROUP TITLE\nshort\n1 2 3\n4");
    EXPECT_EQ(readFixedText(src, 10, kSection), "PILE GROUP");
    EXPECT_EQ(readFixedText(src, 8, kSection), "short   ");
    skipRecord(src, kSection);
    int v = 0;
    ListRecord(src, kSection) >> v;
    EXPECT_EQ(v, 4);
    EXPECT_EQ(src.lineNumber(), 4);
}

// What f threw, or nothing when it did not throw.
template <class F>
std::optional<InputError> thrownBy(F f) {
    try {
        f();
    } catch (const InputError& e) {
        return e;
    }
    return std::nullopt;
}

// Reads one record of input into targets named in order by reads: i integer, d real, s text.
void readRecord(const std::string& input, const std::string& reads) {
    StringSource src(input);
    // The trailing blanks in the section name are expected to be gone from the fault, which names
    // the section as "LOAD CASES".
    ListRecord r(src, "LOAD CASES   ");
    int i = 0;
    double d = 0;
    std::string s;
    for (char t : reads) {
        if (t == 'i') r >> i;
        if (t == 'd') r >> d;
        if (t == 's') r >> s;
    }
}

TEST(ListRead, FaultsNameKindSectionLineAndText) {
    using K = InputError::Kind;
    const struct {
        const char* input;
        const char* reads;
        K kind;
        long line;
        const char* text;
        const char* what;
    } cases[] = {
        {"1.2.3", "d", K::Malformed, 1, "1.2.3",
         "malformed number \"1.2.3\" in section \"LOAD CASES\", line 1"},
        {"12abc", "d", K::Malformed, 1, "12abc",
         "malformed number \"12abc\" in section \"LOAD CASES\", line 1"},
        {"1e", "d", K::Malformed, 1, "1e",
         "malformed number \"1e\" in section \"LOAD CASES\", line 1"},
        {"1.5-", "d", K::Malformed, 1, "1.5-",
         "malformed number \"1.5-\" in section \"LOAD CASES\", line 1"},
        {"1.5-+3", "d", K::Malformed, 1, "1.5-+3",
         "malformed number \"1.5-+3\" in section \"LOAD CASES\", line 1"},
        {"1-2", "d", K::Malformed, 1, "1-2",
         "malformed number \"1-2\" in section \"LOAD CASES\", line 1"},
        {"0.5+400", "d", K::Malformed, 1, "0.5+400",
         "number out of range \"0.5+400\" in section \"LOAD CASES\", line 1"},
        {"1.5-003", "i", K::RealForInteger, 1, "1.5-003",
         "a real \"1.5-003\" where an integer is due in section \"LOAD CASES\", line 1"},
        // A letterless exponent other than the writers' sign and three digits: two numbers run together.
        {"1.5-2", "d", K::Malformed, 1, "1.5-2",
         "malformed number \"1.5-2\" in section \"LOAD CASES\", line 1"},
        {"12.5-3", "d", K::Malformed, 1, "12.5-3",
         "malformed number \"12.5-3\" in section \"LOAD CASES\", line 1"},
        {"5.+12", "d", K::Malformed, 1, "5.+12",
         "malformed number \"5.+12\" in section \"LOAD CASES\", line 1"},
        {"0.1-0400", "d", K::Malformed, 1, "0.1-0400",
         "malformed number \"0.1-0400\" in section \"LOAD CASES\", line 1"},
        {"1.5-3", "i", K::Malformed, 1, "1.5-3",
         "malformed number \"1.5-3\" in section \"LOAD CASES\", line 1"},
        {"Inf", "d", K::Malformed, 1, "Inf",
         "malformed number \"Inf\" in section \"LOAD CASES\", line 1"},
        {"nan", "d", K::Malformed, 1, "nan",
         "malformed number \"nan\" in section \"LOAD CASES\", line 1"},
        {"1e400", "d", K::Malformed, 1, "1e400",
         "number out of range \"1e400\" in section \"LOAD CASES\", line 1"},
        {"0.001e312", "d", K::Malformed, 1, "0.001e312",
         "number out of range \"0.001e312\" in section \"LOAD CASES\", line 1"},
        {"'2.5'", "d", K::Malformed, 1, "'2.5'",
         "malformed number \"'2.5'\" in section \"LOAD CASES\", line 1"},
        {"1 2\n3 x", "iiii", K::Malformed, 2, "x",
         "malformed number \"x\" in section \"LOAD CASES\", line 2"},
        {"abc", "i", K::Malformed, 1, "abc",
         "malformed number \"abc\" in section \"LOAD CASES\", line 1"},
        {"1-2", "i", K::Malformed, 1, "1-2",
         "malformed number \"1-2\" in section \"LOAD CASES\", line 1"},
        {"99999999999", "i", K::Malformed, 1, "99999999999",
         "integer out of range \"99999999999\" in section \"LOAD CASES\", line 1"},
        {"0*5", "i", K::Malformed, 1, "0*5",
         "malformed repeat count \"0*5\" in section \"LOAD CASES\", line 1"},
        {"7\n2.5", "ii", K::RealForInteger, 2, "2.5",
         "a real \"2.5\" where an integer is due in section \"LOAD CASES\", line 2"},
        {"1e5", "i", K::RealForInteger, 1, "1e5",
         "a real \"1e5\" where an integer is due in section \"LOAD CASES\", line 1"},
        {"2*1.5", "di", K::RealForInteger, 1, "2*1.5",
         "a real \"2*1.5\" where an integer is due in section \"LOAD CASES\", line 1"},
        {"1 2\n3\n", "iiii", K::EarlyEnd, 2, "",
         "early end of the input file in section \"LOAD CASES\", after line 2"},
        {"", "s", K::EarlyEnd, 0, "",
         "early end of the input file in section \"LOAD CASES\", after line 0"},
        {"1 'abc", "is", K::Malformed, 1, "'abc",
         "unterminated quoted text \"'abc\" in section \"LOAD CASES\", line 1"},
        {"1\n\"ab\ncd\"", "is", K::Malformed, 2, "\"ab",
         "unterminated quoted text \"\"ab\" in section \"LOAD CASES\", line 2"},
        {"'ab'cd", "s", K::Malformed, 1, "'ab'cd",
         "malformed quoted text \"'ab'cd\" in section \"LOAD CASES\", line 1"},
    };
    for (const auto& c : cases) {
        // Each failing expectation is labeled with the case's input and its list of reads.
        SCOPED_TRACE(std::string("input: \"") + c.input + "\", reads " + c.reads);
        const std::optional<InputError> e = thrownBy([&] { readRecord(c.input, c.reads); });
        if (!e) {
            ADD_FAILURE() << "no InputError thrown";
            // Skips the field checks, which would dereference an empty optional.
            continue;
        }
        EXPECT_EQ(e->kind, c.kind);
        EXPECT_EQ(e->section, "LOAD CASES");
        EXPECT_EQ(e->line, c.line);
        EXPECT_EQ(e->text, c.text);
        EXPECT_STREQ(e->what(), c.what);
    }
}

TEST(ListRead, FixedTextAndSkipRecordFaultAtEndOfFile) {
    StringSource src("only\n");
    skipRecord(src, "TITLE ");
    const std::optional<InputError> faults[] = {
        thrownBy([&] { skipRecord(src, "TITLE "); }),
        thrownBy([&] { readFixedText(src, 5, "TITLE "); }),
    };
    for (const auto& e : faults) {
        ASSERT_TRUE(e.has_value()) << "no InputError thrown";
        EXPECT_EQ(e->kind, InputError::EarlyEnd);
        EXPECT_EQ(e->line, 1);
        EXPECT_STREQ(e->what(), "early end of the input file in section \"TITLE\", after line 1");
    }
}

// What a record tells its observer when it ends: the lines it took its items from, the values left on
// its last line, and a bare comma joining two digits next to what it read.
struct Traces : RecordObserver {
    std::vector<RecordTrace> seen;
    // Keeps a copy of every trace it is told of, in order.
    void recordEnded(const RecordTrace& t) noexcept override { seen.push_back(t); }
};

TEST(ListRead, RecordTraceTellsLinesLeftoverAndJoinedDigits) {
    struct Case {
        const char* name;
        std::string text;
        int items;
        long first, last;
        int onFirst, leftover;
        std::string rest, joined;
    };
    const Case cases[] = {
        {"exact", "1 2 3\n", 3, 1, 1, 3, 0, "", ""},
        {"one short, spills", "1 2\n3 4\n", 3, 1, 2, 2, 1, "4", ""},
        {"one long", "1 2 3 4.5\n", 3, 1, 1, 3, 1, "4.5", ""},
        {"a quoted note counts as one", "1 2 3 'a, b' c\n", 3, 1, 1, 3, 2, "'a, b' c", ""},
        {"bare commas between exact values", "1,2,3\n", 3, 1, 1, 3, 0, "", "1,2"},
        {"decimal comma next to the leftover", "1 2 3,5\n", 3, 1, 1, 3, 1, "5", "3,5"},
        {"joined digits inside the leftover only", "1 2 3 4,5\n", 3, 1, 1, 3, 2, "4,5", ""},
        {"slash ends the record, the rest is no leftover", "1 / 7 8\n", 1, 1, 1, 1, 0, "", ""},
    };
    for (const Case& c : cases) {
        StringSource src(c.text);
        Traces obs;
        {
            ListRecord r(src, kSection, &obs);
            int a = 0, b = 0, d = 0;
            r >> a >> b >> d;
        }
        ASSERT_EQ(obs.seen.size(), 1u) << c.name;
        const RecordTrace& t = obs.seen[0];
        EXPECT_EQ(t.items, c.items) << c.name;
        EXPECT_EQ(t.firstLine, c.first) << c.name;
        EXPECT_EQ(t.lastLine, c.last) << c.name;
        EXPECT_EQ(t.itemsOnFirstLine, c.onFirst) << c.name;
        EXPECT_EQ(t.leftoverValues, c.leftover) << c.name;
        EXPECT_EQ(t.leftover, c.rest) << c.name;
        EXPECT_EQ(t.joined, c.joined) << c.name;
    }
}

// A record that a fault leaves tells nothing (its item count is not its type's), and a record of which
// nothing was read tells nothing either.
TEST(ListRead, RecordTraceIsSilentAfterAFaultAndForAnUnreadRecord) {
    StringSource src("1 x 3\n4 5 6\n");
    Traces obs;
    try {
        // Reading x as an integer throws. The record is destroyed while the stack unwinds, and its
        // observer must hear nothing.
        ListRecord r(src, kSection, &obs);
        int a = 0, b = 0;
        r >> a >> b;
        ADD_FAILURE() << "x read as an integer";
    } catch (const InputError&) {
    }
    { ListRecord r(src, kSection, &obs); }
    EXPECT_TRUE(obs.seen.empty());
}

// A source that bounds its lines refuses a longer one as soon as it is met: the record reader, the
// fixed-text reader and the record skipper each name their section, the line and the line's start.
TEST(ListRead, ALineLongerThanTheSourceTakesIsAMalformedLineOfTheSection) {
    const std::string longLine = std::string(50, '7') + " 1 2";  // 54 characters, the bound 53
    const std::string text = "1 2\n" + longLine + "\n";
    auto expectRefused = [&](const std::function<void(StringSource&)>& read, const char* reader) {
        StringSource src(text, 53);
        try {
            read(src);
            ADD_FAILURE() << reader << ": the long line was taken";
        } catch (const InputError& e) {
            EXPECT_EQ(e.kind, InputError::Malformed) << reader;
            EXPECT_EQ(e.section, kSection) << reader;
            EXPECT_EQ(e.line, 2) << reader;
            // The fault quotes the line by its first 40 characters and "...".
            EXPECT_EQ(e.text, std::string(40, '7') + "...") << reader;
            EXPECT_EQ(std::string(e.what()),
                      "line longer than 53 characters, the longest a line may be (\"" + std::string(40, '7') +
                          "...\") in section \"LOAD CASES\", line 2")
                << reader;
        }
    };
    expectRefused(
        [](StringSource& src) {
            int a = 0, b = 0, c = 0;
            ListRecord r(src, kSection);
            r >> a >> b >> c;  // the third value is on the long line
        },
        "record");
    expectRefused(
        [](StringSource& src) {
            skipRecord(src, kSection);
            readFixedText(src, 80, kSection);
        },
        "fixed text");
    expectRefused(
        [](StringSource& src) {
            skipRecord(src, kSection);
            skipRecord(src, kSection);
        },
        "skip");

    // A line of exactly the bound, and one more with a CR before its end, are taken.
    StringSource exact(std::string(53, 'x') + "\n" + std::string(53, 'y') + "\r\n", 53);
    EXPECT_EQ(readFixedText(exact, 60, kSection), std::string(53, 'x') + std::string(7, ' '));
    EXPECT_EQ(readFixedText(exact, 53, kSection), std::string(53, 'y'));
}

// A long item is quoted by its first 40 characters in the fault, never whole; a short one whole. The
// rest of a line left after a record is kept for the warning up to 80 characters.
TEST(ListRead, LongTextsAreQuotedByTheirStart) {
    // The default limit is 40. A text of 43 is kept whole because 40 plus "..." would not be
    // shorter. The same holds for "abcdef" at limit 3.
    EXPECT_EQ(cutForMessage("12345"), "12345");
    EXPECT_EQ(cutForMessage(std::string(43, 'a')), std::string(43, 'a')) << "cutting would not shorten it";
    EXPECT_EQ(cutForMessage(std::string(44, 'a')), std::string(40, 'a') + "...");
    EXPECT_EQ(cutForMessage("abcdef", 3), "abcdef");
    EXPECT_EQ(cutForMessage("abcdefghi", 3), "abc...");
    // The string gets an explicit length of 9 so that the NUL stays in it. A tab is escaped as \t
    // and other control bytes as \x with two uppercase hex digits.
    EXPECT_EQ(cutForMessage(std::string("a\tb\x1b[2J\0z", 9)), "a\\tb\\x1B[2J\\x00z");

    // A value of 5000 nines is out of range for a double, and its fault is quoted by its start
    // only.
    const std::string huge = std::string(5000, '9');  // a number far out of range
    StringSource src(huge + "\n");
    ListRecord r(src, kSection);
    double v = 0;
    try {
        r >> v;
        ADD_FAILURE() << "a number of 5000 digits was taken";
    } catch (const InputError& e) {
        EXPECT_EQ(e.text, std::string(40, '9') + "...");
        EXPECT_EQ(std::string(e.what()),
                  "number out of range \"" + std::string(40, '9') + "...\" in section \"LOAD CASES\", line 1");
    }

    struct Keep : RecordObserver {
        RecordTrace last;
        void recordEnded(const RecordTrace& t) noexcept override { last = t; }
    } keep;
    StringSource note("1 " + std::string(200, 'n') + "\n");
    {
        ListRecord rec(note, kSection, &keep);
        int a = 0;
        rec >> a;
    }
    // The leftover is kept to 80 characters plus "...", yet the 200 n's still count as one value.
    EXPECT_EQ(keep.last.leftover, std::string(80, 'n') + "...");
    EXPECT_EQ(keep.last.leftoverValues, 1);
}

}  // namespace
}  // namespace kaldo::io
