// Sets and switches that contradict each other, checked once the whole file is read: a set that the
// piles name while its section is switched off, and sets that are given and switched on while no pile
// names one. Either way the run goes on without the sets, which the user meant to act; the warning names
// the switch, the piles or the sets, and the line of the record.
#include <algorithm>
#include <string>
#include <vector>

#include "input/readsections.h"
#include "model/blocks.h"

namespace kaldo {

namespace {

bool threeDimensional() { return CTLIN.ANTYPE == 3; }

// The item of a pile's first record that names its reduction-factor set, and its user p-y set.
int rfSetItem() { return threeDimensional() ? 7 : 6; }
constexpr int PYSETITEM = 4;

// "piles 1, 2 and 3", the first ten and a count of the others.
std::string pileList(const std::vector<int>& piles) {
    const std::string word = threeDimensional() ? "pile" : "pile row";
    if (piles.size() == 1) return word + " " + num(piles.front());
    constexpr std::size_t SHOWN = 10;
    std::string text = word + "s ";
    const std::size_t shown = piles.size() <= SHOWN ? piles.size() - 1 : SHOWN;
    for (std::size_t k = 0; k < shown; ++k) text += (k == 0 ? "" : ", ") + num(piles[k]);
    if (piles.size() <= SHOWN) return text + " and " + num(piles.back());
    return text + " and " + num(static_cast<int>(piles.size() - SHOWN)) + " more";
}

// Piles that name a reduction-factor set while control item 18 is 0: the section of the sets is not
// read, and the piles take no multipliers along depth.
void checkRfSetsOff(const InputFile& in, int npiles) {
    std::vector<int> naming;
    for (int i = 1; i <= npiles; ++i)
        if (pileRfSet(i) > 0) naming.push_back(i);
    if (naming.empty()) return;
    const int first = naming.front();
    const std::string item = "item " + num(rfSetItem());
    const std::string who =
        naming.size() == 1
            ? pileList(naming) + " names reduction-factor set " + num(pileRfSet(first)) + " (" + item + " of its first record)"
            : pileList(naming) + " name reduction-factor sets (" + item + " of their first record; " +
                  pileWord() + num(first) + " names set " + num(pileRfSet(first)) + ")";
    InputFile::warnAt(in.places.pileRefs.at(static_cast<std::size_t>(first - 1)),
                      who + ", but control item 18 is 0: the reduction factors along depth are not read and act on "
                            "no pile; set item 18 to 1 and give the sets, or " + item +
                          " of the piles to 0");
}

// Sets given and switched on (count n at the place given) that no pile names: what names the sets and
// the switch, item the pile record's item that would name one, and effect what the run does without.
void checkSetsUnnamed(const InputFile::Where& at, int n, int item, const std::string& sets, const std::string& switchItem,
                      const std::string& effect) {
    InputFile::warnAt(at, "control item " + switchItem + " is 1 and " + num(n) + " " + sets +
                              (n == 1 ? " is" : " are") + " given, but no pile names one (item " + num(item) +
                              " of every pile's first record is 0): " + effect + "; a pile takes set n with n in "
                              "item " + num(item));
}

}  // namespace

void checkSetSwitches(const InputFile& in) {
    const int npiles = std::min<int>(arrangementPiles(), static_cast<int>(in.places.pileRefs.size()));
    if (npiles < 1) return;
    if (CTLIN.KRFDEP != 1) {
        checkRfSetsOff(in, npiles);
    } else if (RFD.NRFSET > 0 && in.places.rfSetCount) {
        bool named = false;
        for (int i = 1; i <= npiles && !named; ++i) named = pileRfSet(i) > 0;
        if (!named)
            checkSetsUnnamed(*in.places.rfSetCount, RFD.NRFSET, rfSetItem(),
                             RFD.NRFSET == 1 ? "reduction-factor set" : "reduction-factor sets", "18",
                             "the multipliers along depth act on no pile");
    }
    if (CTLIN.KUSERPY == 1 && PYUSRIN.NPYSETIN > 0 && in.places.pySetCount) {
        // A negative number names set -n for the layers of user p-y curves (criterion 5).
        bool named = false;
        for (int i = 1; i <= npiles && !named; ++i) named = pilePySet(i) != 0;
        if (!named)
            checkSetsUnnamed(*in.places.pySetCount, PYUSRIN.NPYSETIN, PYSETITEM,
                             PYUSRIN.NPYSETIN == 1 ? "user p-y curve set" : "user p-y curve sets", "5",
                             "every pile takes its p-y curves from the soil layers");
    }
}

}  // namespace kaldo
