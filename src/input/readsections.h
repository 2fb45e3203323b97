// The sections of the input data file after the pile cap, in file order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "input/inputfile.h"

namespace kaldo {

// Load cases, load combinations and sets of distributed load.
void readLoadSections(InputFile& in);
// Pile arrangement, property sets, cross sections, soil layers, and the sections that the control
// record asks for, up to the curve data file requests.
void readModelSections(InputFile& in);

// Checks of the whole model once it is read (input units): warnings on the runtime file for a pile
// whose ground is not the top of the soil layers, layers that do not meet, property sets whose sections
// do not cover the pile, two piles at one place, load cases or combinations without load, and loads
// applied below every pile tip.
void checkWholeModel(const InputFile& in);
// Sets and switches that contradict each other, warned on the runtime file: piles that name a
// reduction-factor set while control item 18 is 0, and sets of reduction factors or of user p-y curves
// that are given and switched on while no pile names one.
void checkSetSwitches(const InputFile& in);
// A pile that reaches below the deepest soil layer stops the run with the node set-up's status, before
// the analysis, naming the pile, its tip and the layer's bottom.
void checkPileTips(const InputFile& in, int& status);

// Curves against the piles that use them, warned on the runtime file: nonlinear sections whose
// moment-curvature curves control item 9 leaves unused, moment-curvature curves whose first slope lies
// far from the section's E I, a soil movement larger than the widest pile, and user p-y deflections past
// ten diameters of the piles on the set.
void checkCurveUse(const InputFile& in);
// A pile on its own user p-y curves whose set stops above its tip is refused (status 115), naming the
// pile, its tip, the set's deepest curve and their lines.
void checkUserCurveReach(const InputFile& in);

// Whether any load case or combination is analysed (only an analysis lays out the pile nodes).
bool anyAnalysis();

// Pile i (a pile, or a pile row of the plane arrangement) as its records were read, for the checks that
// name piles: "pile " or "pile row ", its head X, its property set, its user p-y set (item 4 of its first
// record; a negative number names a set for the layers of criterion 5) and its reduction-factor set.
const char* pileWord();
double pileHeadX(int i);
int pilePropertySet(int i);
int pilePySet(int i);
int pileRfSet(int i);

// The moment-curvature curves of one set as they are read (a user set, or the family of a cross section
// for one bending axis): owner names it ("moment-curvature set 2"), used says that some pile bends on it
// (control item 9 at 1, a section of it taken by a property set), and the accessors reach its curves.
// A set that is used is refused (status 115) for a curve of fewer than two points, curvatures that do not
// increase from point to point and two curves at one axial load; every set is put in order of
// increasing axial load, with the places of its curves (loadAt, the record of each curve's axial load;
// curveAt, the place the checks of the whole model name).
struct MphiCurves {
    std::string owner;
    bool used = false;
    std::function<double&(int)> axial;
    std::function<int&(int)> points;
    std::function<double&(int, int)> moment, curvature;

    // Once curve c's point count is read.
    void checkPointCount(const InputFile& in, int c) const;
    // Once point p of curve c is read and found a number.
    void checkCurvatureOrder(const InputFile& in, int c, int p) const;
    // Once all ncrv curves are read.
    void order(int ncrv, std::vector<InputFile::Where>& loadAt, std::vector<InputFile::Where>& curveAt) const;
};
// Whether some property set takes cross section t.
bool takenBySomePile(int t);
// Whether a pile bends on user moment-curvature set s (through a section of type 10), or on family f of
// cross section t (types 1 to 9; family 2 in a three-dimensional run only).
bool userMphiSetUsed(int s);
bool sectionMphiFamilyUsed(int t, int f);

// Piles of the arrangement as read (rows of the plane arrangement), 0 when the analysis type has none:
// the range of every pile number that a later record names.
int arrangementPiles();

}  // namespace kaldo
