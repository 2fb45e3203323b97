// The slab program of the flexible cap: a flat shell of isoparametric quadrilaterals (4, 8 or 9 nodes)
// standing on its piles, loaded in steps of a pseudo-time and solved by equilibrium iterations with a
// frontal solver. This header is the folder's own; other folders reach the flexible cap through
// flexcap/flexcap.h alone.
//
// Axes of the slab: x and y in its plane, z along its normal. Each node has six freedoms, in this order:
// 1 x displacement, 2 y displacement (membrane), 3 z displacement, 4 rotation xz, 5 rotation yz (plate),
// 6 rotation about z (drilling). Freedom f of local node I of an element is 6(I - 1) + f; freedom f of
// node n of the mesh is 6(n - 1) + f.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "io/units.h"
#include "model/vectors.h"
#include "services/status.h"

namespace kaldo::slab {

inline constexpr int MAXNODE = 9;              // nodes of an element
inline constexpr int MAXGP = 9;                // Gauss points of an element
inline constexpr int MAXEVAB = 6 * MAXNODE;    // freedoms of an element
inline constexpr int FRONT_MIN = 60;           // the smallest front capacity of the frontal solver

// What the slab reader takes. Every working array of the slab program is sized from the counts of its
// control record, so each count is held against a capacity before anything is allocated: with all of
// them at their capacity the model, the element matrices and the frontal solver's equations fit in a few
// GB. A mesh of 100 x 100 elements of 9 nodes has 10,000 elements and 40,401 nodes; the export writes at
// most 100 x 100 elements of 8 nodes.
inline constexpr int MAXSLABELEM = 10000;     // elements
inline constexpr int MAXSLABNODE = 50000;     // nodes
inline constexpr int MAXSLABRECORD = 10000;   // records of each load or stiffness block
// The front of the frontal solver, in freedoms, and its product with the freedoms of the mesh (the
// eliminated equations are kept in memory, each at most a front long). The 100 x 100 export has a front
// of 1812 over 182,406 freedoms.
inline constexpr int MAXSLABFRONT = 3000;
inline constexpr long long MAXSLABFRONTWORK = 400000000LL;
// The time record, bounded as the load steps of a case are: at most 10,000 steps of DT from TINI to TEND,
// at most 100,000 steps of the smallest increment DTMIN, times and increments of magnitude at most
// MAXSLABTIME, an increment that still moves the time (at least TIMEGRAIN of its magnitude), and at most
// MAXSLABITER iterations a step.
inline constexpr int MAXSLABSTEPS = 10000;
inline constexpr int MAXSLABHALFSTEPS = 100000;
inline constexpr double MAXSLABTIME = 1.0e30;
inline constexpr double TIMEGRAIN = 1.0e-9;
inline constexpr int MAXSLABITER = 10000;
// The magnitude of any real of the slab input file (coordinates, properties, loads, stiffnesses).
inline constexpr double MAXSLABVALUE = 1.0e30;

// Single-precision constants of the slab program, widened to 64 bits.
inline constexpr double TINY = 1.0000000031710769e-30;   // smaller magnitudes add nothing
inline constexpr double FLOOR = 1.000000013351432e-10;   // a norm at most this passes the test
inline constexpr double TOLSLAB = 9.999999747378752e-05;  // relative convergence tolerance

// A slab analysis that cannot go on: a failed model check, a degenerate element, a zero pivot, a
// record that cannot be read. It never leaves the slab program: SLBMAIN turns it into the run status
// and writes the message to the runtime file and the slab listing.
struct SlabStop : std::runtime_error {
    int status;
    std::vector<std::string> listing;  // lines the slab listing receives before the message
    SlabStop(int st, const std::string& what, std::vector<std::string> lines = {})
        : std::runtime_error(what), status(st), listing(std::move(lines)) {}
};

// A pivot of the frontal solver that elimination has worn down to nothing (status ST_SINGULAR_STIFFNESS).
// held says whether the piles, springs and restraints hold the plate against all six of its rigid-body
// movements: when they do not, the plate is free to move (a model without supports, or piles that have
// lost their stiffness at a trial state); when they do, the plate is so much stiffer than what holds it
// that the support is lost in round-off.
struct ZeroPivot : SlabStop {
    bool held;
    ZeroPivot(bool h, const std::string& what, std::vector<std::string> lines)
        : SlabStop(ST_SINGULAR_STIFFNESS, what, std::move(lines)), held(h) {}
};

// The control block: the counts of the control record, the fields the driver fixes, the time record
// and the stepping state.
struct Control {
    int NPOIN = 0, NELEM = 0, NMATS = 0, NNODE = 0, NGAUS = 0, NVFIX = 0;
    int NNLOD = 0, NNSTI = 0, NDLOD = 0, NDSTI = 0, NCLOD = 0, NCSTI = 0, NELOD = 0, NESTI = 0, NCTSTI = 0;
    int KPILE = 0;
    int NDOFN = 6, NDIME = 2, NPROP = 3, NSTRE = 8, NTYPE = 0, NCASE = 1, NEVAB = 0;
    double DT = 0.0, TINI = 0.0, TEND = 0.0, DTMIN = 0.0;
    int MAXITER = 0;
    int FRCAP = FRONT_MIN;  // front capacity of the frontal solver, set by CHECK2
    double TCUR = 0.0, DTCUR = 0.0;
    int KSTEP = 0, ITER = 0;
    double TOLSL = TOLSLAB;
};

// Records that name a node or an element, with six values (nodal and distributed loads and stiffnesses).
struct NumberedBlock {
    std::vector<int> number;
    std::vector<Vec6> value;
    int count() const { return static_cast<int>(number.size()); }
};
// Records at a point of the plan: X and Y as read, replaced by the local coordinates (xi, eta) of the
// element that holds the point once it is located (element 0 while not found). Pile points carry no
// values.
struct PointBlock {
    std::vector<int> element;
    std::vector<std::array<double, 2>> point;
    std::vector<Vec6> value;
    int count() const { return static_cast<int>(element.size()); }
};
// Edge records: element, side 1 to 4, freedom 1 to 6, and three values (at the two corners and the
// middle of the side).
struct EdgeBlock {
    std::vector<int> element, side, dof;
    std::vector<std::array<double, 3>> value;
    int count() const { return static_cast<int>(element.size()); }
};

// The model of the slab input file.
struct Model {
    Control c;
    std::string title;
    std::vector<std::array<double, 2>> coord;       // per node (index n - 1): x, y
    std::vector<std::array<double, 3>> mprop;       // per material: Young's modulus, Poisson's ratio, thickness
    std::vector<int> fxnod;                         // restrained nodes
    std::vector<std::array<int, 6>> fxcod;          // restraint codes: 1 prescribed, 2 spring reaction
    std::vector<Vec6> fxval;                        // prescribed values (or reaction factors)
    std::vector<int> elnod;                         // NNODE per element: node (I, e) at (e - 1) NNODE + I - 1
    std::vector<int> elmat, elabel, nlabel;         // material and label per element; label per node
    NumberedBlock nlod, nsti, dlod, dsti;
    // The vertical force of the nodal and concentrated loads but the cap's load of the analysis, downward
    // (the sum of their z values with the sign turned: the slab's z points up), and the line of the first
    // of them that has one (0: none).
    double loadDown = 0.0;
    long loadLine = 0;
    PointBlock clod, csti, piles;
    EdgeBlock elod, esti;

    int node(int I, int e) const { return elnod[static_cast<size_t>((e - 1) * c.NNODE + I - 1)]; }
    double x(int n) const { return coord[static_cast<size_t>(n - 1)][0]; }
    double y(int n) const { return coord[static_cast<size_t>(n - 1)][1]; }
};

// ---- Element library -------------------------------------------------------------------------------

// The Gauss rule with n points per direction (1 to 3), points from negative to positive.
struct Gauss {
    int n = 0;
    std::array<double, 3> pt{}, wt{};
};
Gauss SLBGAUSS(int n);

// Shape functions at one point of the parent square and their derivatives by s (ds) and t (dt).
struct Shape {
    std::array<double, MAXNODE> N{}, ds{}, dt{};
};
// Evaluates the shape functions of an n-node element (4, 8 or 9) at (s, t); other counts leave sh alone.
void SLBSHAPE(double s, double t, int n, Shape& sh);

// The Cartesian derivatives at one point of an element: dN/dx, dN/dy, the Jacobian determinant and
// the point's plan position.
struct Jacobian {
    std::array<double, MAXNODE> dx{}, dy{};
    double det = 0.0;
    double px = 0.0, py = 0.0;
};
// The node coordinates of element e.
struct ElementXY {
    int n = 0;
    std::array<double, MAXNODE> x{}, y{};
};
ElementXY elementXY(const Model& m, int e);
// The Jacobian of element e at the point of sh. A determinant of zero, below zero or not a number is an
// element of zero or negative area: SlabStop (status ST_BADVALUE) naming the element.
Jacobian JACOB2(int e, const ElementXY& xy, const Shape& sh);

// The length element ds of side 1 to 4 of an element (corners side and side + 1, the midside node
// side + 4 when mid), with the shape functions of the side evaluated as those of side 1 at (s, -1).
double sideLength(const ElementXY& xy, int side, const Shape& sh, bool mid);

// Membrane rigidity E / (1 - nu^2) [1 nu 0; nu 1 0; 0 0 (1 - nu) / 2] (3 x 3, by rows) and plate
// rigidity: bending D [same] with D = E h^3 / 12 (1 - nu^2), transverse shear E h / 2.4 (1 + nu) (5 x 5).
using Mat3 = std::array<std::array<double, 3>, 3>;
using Mat5 = std::array<std::array<double, 5>, 5>;
Mat3 SLBDMEMB(double E, double nu);
Mat5 SLBDPLAT(double E, double nu, double h);

// The element's stiffness without springs and piles, and its stress matrices: per Gauss point the
// membrane stresses from the nodes' x and y displacements (3 x 2 NNODE) and the plate resultants from
// their z displacements and rotations xz and yz (5 x 3 NNODE), and the point's plan position.
struct ElementMatrices {
    int nevab = 0, ngp = 0;
    std::vector<double> k;                                   // nevab x nevab, by columns
    std::array<std::array<double, 3 * 2 * MAXNODE>, MAXGP> memb{};   // row r, column c at r + 3 c
    std::array<std::array<double, 5 * 3 * MAXNODE>, MAXGP> plate{};  // row r, column c at r + 5 c
    std::array<std::array<double, 2>, MAXGP> gp{};
    double& K(int r, int c) { return k[static_cast<size_t>((r - 1) + (c - 1) * nevab)]; }
};
// Membrane, plate and drilling stiffness of element e. The drilling stiffness Kd is the shear modulus
// times the polar moment of the element's area about its centre, over the thickness; each node takes
// the share of it that the element's lumped area gives the node (the integral of its shape function,
// taken by magnitude and normalised, so every share is positive).
void elementMatrices(const Model& m, const Gauss& g, int e, ElementMatrices& out);

// ---- Pile heads -------------------------------------------------------------------------------------
// How the slab reaches the pile heads: the head stiffness and the head forces of pile p for a head
// displacement d in the group solution's axes. The engine's piles are the default; tests put springs in.
struct PileLink {
    virtual ~PileLink() = default;
    virtual void stiffness(int p, const Vec6& d, Mat6& K, int& status) = 0;
    virtual void forces(int p, const Vec6& d, Vec6& F, int& status) = 0;
    // The piles there are: the pile points of the slab are piles 1 to this count.
    virtual int count() const { return MAXSLABRECORD; }
    // Where the head of pile p stands in the slab's plan (x the group's Z, y its Y), when the link knows
    // it: the pile point of pile p must stand there. False (the default) for piles without a place.
    virtual bool head(int, std::array<double, 2>&) const { return false; }
    // How finely pile p's head forces follow its head movement. A pile balances its deflections only to
    // a closure tolerance, so its forces are those of the balanced pile to within what a head movement of
    // that size changes: a head that moves by less than move (a length) and turns by less than turn (an
    // angle) gets forces that differ from the ones it had by no more than the pile's own closure error.
    // Both 0 (the default): forces that follow the movement exactly.
    struct Resolution {
        double move = 0.0, turn = 0.0;
    };
    virtual Resolution resolution(int) const { return {}; }
    // The share of an increment of the plate to take, for piles whose head forces have a cusp (heads
    // riding with moving soil, pile/pile.h): heads[i] the displacement of pile i + 1's head before it,
    // step[i] the head's movement by it and last[i] by the last increment taken (0 at an attempt's first
    // iteration), all in the group solution's axes. 1 (the default) where the forces have no cusp.
    virtual double shareOfIncrement(const std::vector<Vec6>&, const std::vector<Vec6>&, const std::vector<Vec6>&) {
        return 1.0;
    }
    // The evaluation of the piles at the end of the analysis, between these two calls: the piles say
    // there what they pass (the ends of their head curves), once each.
    virtual void beginFinalEvaluation() {}
    virtual void endFinalEvaluation() {}
    // Which end of its head curves pile p has passed at the head displacement d: "BEARING" (beyond the
    // bearing end of its load-settlement curve), "PULL OUT" (beyond its pull-out end), "TORSION" (beyond
    // an end of its torque-rotation curve), or nullptr while it stands on its curves. Writes nothing.
    virtual const char* pastItsCurves(int, const Vec6&) { return nullptr; }
};
PileLink& enginePiles();

// The axis exchange between slab freedoms and pile-head freedoms: slab x is the engine's Z, slab y its Y,
// the slab normal its -X. The plate rotations are slopes: xz (dw/dx) is the turn about the engine's -Y,
// yz (dw/dy) the turn about its Z. A slab vector s reaches the pile head as (-s3, s2, s1, -s6, -s4, s5).
Vec6 slabToHead(const Vec6& s);
Vec6 headToSlab(const Vec6& p);
// Ks = T K Tt for a head stiffness K (column-stored 6 x 6).
Mat6 headStiffnessToSlab(const Mat6& K);

// The movement of the slab at a point of element e, as six slab freedoms, is A ue for the element's
// freedoms ue: the displacements and the plate rotations interpolated by the shape functions, the turn
// about the normal taken from the membrane (half the curl of the in-plane displacement), so that a pile
// head twists with the slab around it. A[f][c] for slab freedom f and element freedom c.
using PointOperator = std::array<std::array<double, MAXEVAB>, 6>;
void pointOperator(const Model& m, int e, double xi, double eta, PointOperator& A);

// ---- The solution ----------------------------------------------------------------------------------

// The six rigid-body movements of the plate as values of a node's freedoms: 0 to 2 the translations along
// x, y and z; 3 the turn about x (w = y, slope dw/dy = 1); 4 the turn about y (w = -x, slope dw/dx = -1);
// 5 the turn about z (the membrane turning: u = -y, v = x; the drilling freedom, held by its own spring,
// stays). Movement k's value at freedom f (0-based) of the node at (x, y). A nodal vector's work over
// movement k is the resultant of its forces in that movement: forces along x, y, z and moments about x,
// y, z at the plan origin.
double rigidMovement(int k, int f, double x, double y);

// The output files of one slab run. Any may be closed (nothing is written to it).
struct Files {
    io::Unit listing{6}, results{7}, convergence{8}, trace{9};
};

// The element work of one iteration: stiffness matrices, right-hand sides and stress matrices.
struct ElementStore {
    int nevab = 0;
    std::vector<double> k;    // nevab x nevab per element, by columns
    std::vector<double> rhs;  // nevab per element
    std::vector<ElementMatrices> stress;  // the stress matrices of each element (k unused)
    double* K(int e) { return k.data() + static_cast<size_t>(e - 1) * nevab * nevab; }
    double* R(int e) { return rhs.data() + static_cast<size_t>(e - 1) * nevab; }
    void size(const Model& m);
};

// The tangent stiffness of every element at the displacement u (6 per node) with the stiffness records
// and the pile heads, and its internal forces subtracted from the element right-hand sides (zeroed by the
// caller). Pile failures end the analysis (SlabStop with the pile's status).
void SLBELSTF(const Model& m, const Gauss& g, const std::vector<double>& u, ElementStore& store, PileLink& piles,
              Files* files);

// Adds the external loads at the time c.TCUR to the element right-hand sides.
void SLBLOADV(const Model& m, const Gauss& g, ElementStore& store);
// nodal(6 (node - 1) + f) += element(6 (I - 1) + f) over every element, node and freedom.
void SLBASSMV(const Model& m, ElementStore& store, std::vector<double>& nodal);
// Euclidean norms of the translations (freedoms 1-3) and rotations (4-6) of the first n / 6 nodes.
void SLBNORM6(const std::vector<double>& v, double& trans, double& rot, int n);

// The frontal solver: solves the system of the element matrices and right-hand sides with the
// restraints, for the increment of the displacement from the total utotal. solution receives the
// increment of every freedom an element holds (others keep their value). A prescribed freedom (code 1)
// moves to its prescribed total, and its reaction is the force that holds it there; a freedom of code 2
// is free and reports its factor times its total displacement; any other freedom reports 0 unless a
// restraint record gives it a value. The reduced equations are kept in memory. A zero pivot of a free
// freedom is SlabStop (ST_SINGULAR_STIFFNESS) after its line on the listing. Returns the largest front
// met.
// weak, when given, receives the weakest pivot the solve kept of a plate its supports hold: the smallest
// share of its own diagonal a pivot kept (1 when none fell below 1e-11 of it) and the stiffness ratio of
// the plate to its supports then (0 when none was looked at).
struct WeakPivot {
    double share = 1.0;
    double ratio = 0.0;
};
int SLBFRONT(const Model& m, ElementStore& store, const std::vector<double>& utotal, std::vector<double>& solution,
             std::vector<double>& reactions, io::Unit* listing, WeakPivot* weak = nullptr);
// The words of a refusal for the stiffness ratio of a plate to what holds it (ratio 0 when unknown).
std::string tooStiffForItsSupports(double ratio);

// Locates the points of a block in the mesh; returns the number found.
int SLBLOCPT(const Model& m, PointBlock& b);
// Where one plan point lies: element (0 when none) and local coordinates.
bool locatePoint(const Model& m, int e, double X, double Y, double& xi, double& eta);

// ---- The cap's load ---------------------------------------------------------------------------------
// The moment about the vertical below which the cap's load has no in-plane loads for it.
inline constexpr double NOMOMENT = 1.000000013351432e-10;

// The load of a load case or combination at the cap origin, as the plate model holds it: one point load
// at the origin with the forces and the moments about the horizontal axes, and the moment about the
// vertical as eight in-plane point loads on a circle of radius arm around the origin, each of MX / (8 arm)
// across its radius. of names the analysis ("LOAD CASE 2", "LOAD COMB. 1").
struct CapLoad {
    Vec6 loads{};      // the engine's axes: forces along X (down), Y and Z, moments about X, Y and Z
    double arm = 0.0;  // the radius of the in-plane loads
    std::string of;
};
// One point load of the cap's load: where it stands in plan (the engine's Y and Z) and its six values in
// the engine's axes.
struct CapPointLoad {
    double Y = 0.0, Z = 0.0;
    Vec6 engine{};
};
// The point loads of the cap's load: the load at the origin, then, with ring, the eight in-plane loads
// (of zero force when there is no moment about the vertical).
std::vector<CapPointLoad> capPointLoads(const CapLoad& load, bool ring);

// Reads the slab input file: title, control and time records, then the rest of the model with its echo
// on the listing, the checks and the point location. Faults are SlabStop.
// Counts, numbers and values are held against their capacities and tables as they are read: a refusal
// (status 113 for a count, 114 for a number outside its table, 115 for a value) names the record, its
// line and the field. pileCount is the number of piles that the pile points may name. When piles knows
// where its heads stand, the pile points are held against them: one point for every pile, each at its
// pile's head. With capLoad, the analysis's own load at the cap takes the place of the one the model
// holds (its first concentrated loads, where the export writes the cap's load).
void readSlab(io::LineSource& in, Model& m, Files& files, int pileCount = MAXSLABRECORD,
              const PileLink* piles = nullptr, const CapLoad* capLoad = nullptr);
// The checks of the control record: the numbers of the errors found (empty when none).
std::vector<int> CHECK1(const Control& c);
// The checks of the whole model; sets c.FRCAP. Writes its diagnoses and the largest front to the
// listing. Returns the number of errors found; found, when given, receives each error with its count.
// Error 21 is a front wider than the frontal solver can hold (MAXSLABFRONT, MAXSLABFRONTWORK).
int CHECK2(Model& m, io::Unit* listing, std::vector<std::pair<int, int>>* found = nullptr);

// The step report: displacements and reactions, then stresses with their extremes and the nodal
// averages on the result file.
void SLBDISPL(const Model& m, const std::vector<double>& asdis, const std::vector<double>& reactions,
              io::Unit& listing);
void SLBSTRES(const Model& m, const ElementStore& store, const std::vector<double>& asdis, Files& files);

// The movement of the slab at pile point p, in the slab's six freedoms, for the nodal vector v (6 per
// node): what reaches pile p's head as slabToHead of it.
Vec6 movementAtPile(const Model& m, int p, const std::vector<double>& v);

// Evaluates every pile at the total displacement and lists its head displacement and forces.
void SLBPILEF(const Model& m, const std::vector<double>& asdis, PileLink& piles, Files& files);

// How the balance of a state the iterations settled on is judged: true when a state whose forces miss
// the load by imbalance stands, for a load of size load (both by one measure: forces and moments over
// the plate's lever arm together) and the slab's convergence tolerance. The group solution's rule is
// the one the engine passes; without a rule a settled state stands as it is.
using BalanceRule = std::function<bool(double imbalance, double load, double tolerance)>;

// A pile past the end of one of its head curves at the state where the analysis failed: the pile and
// which end ("BEARING", "PULL OUT", "TORSION").
struct FailedPile {
    int pile = 0;
    std::string end;
};

// How a slab run ended.
struct Outcome {
    int status = 0;          // 0, or the status that ended it
    bool reachedEnd = false; // the analysis reached TEND
    double lastTime = 0.0;   // the last converged time (TINI when no step converged)
    double level = 0.0;      // the share of the load at lastTime, (lastTime - TINI) / (TEND - TINI)
    int steps = 0;           // converged steps
    int iterations = 0;      // equilibrium iterations of all attempts
    int front = 0;           // largest front of the frontal solver
    std::string message;     // the fault, when status is not 0 (ST_STOPPED: the host asked to stop)
    // Of the last attempt that failed: whether its piles lost their hold (a zero pivot with a rigid-body
    // movement left free), the piles past the ends of their head curves at its last state, and the share
    // of the load by which the forces of a settled state missed it (0 when none was refused so).
    bool lostHold = false;
    std::vector<FailedPile> failedPiles;
    double missedShare = 0.0;
    // Per material of the model read (empty when the model could not be read): Young's modulus,
    // Poisson's ratio and thickness.
    std::vector<std::array<double, 3>> materials;
    // The model's vertical load downward and where it is given (Model::loadDown, loadLine).
    double loadDown = 0.0;
    long loadLine = 0;
};

// The slab program on an open model text: reads, checks, steps and reports to the files. The model is
// read from in; faults end it with their status (never beyond this call).
Outcome runSlab(io::LineSource& in, Files& files, PileLink& piles, const BalanceRule& balanced = {},
                const CapLoad* capLoad = nullptr);

// The paths of the slab files of a run, derived from the input data file's path: same folder, same
// stem, extensions of their own.
struct SlabPaths {
    std::string model, keyword, listing, results, convergence, trace;
};
SlabPaths slabPaths(const std::string& inputPath);
// The slab file list's name, in the working folder.
inline constexpr const char* SLABLIST = "gslab.dat";

// The slab program as the flexible-cap run starts it for one load case or combination: the file list
// gslab.dat in the working folder names the model, keyword, listing, result and convergence files (one
// per line); the trace file stands beside the listing. The run's first analysis opens the listing,
// result, convergence and trace files and the later ones of the run go on writing to them, each after
// its heading lines on the listing, convergence and trace files; endSlabFiles closes them. With capLoad
// the analysis's own load at the cap takes the place of the one the model holds.
Outcome SLBMAIN(PileLink& piles, const BalanceRule& balanced = {}, const CapLoad* capLoad = nullptr,
                const std::vector<std::string>& heading = {});
void endSlabFiles();

// The model export: the plate model of the cap under the loads, written to the slab input file and the
// keyword model file named by gslab.dat. A path that cannot be written sets ST_FILEOPEN.
void FCAPWRIT(const Vec6& loads, int& status);
// The radius of the in-plane loads of the cap's moment about the vertical: the cap's thickness, or half
// its length or width when smaller.
double capLoadArm();
// Writes gslab.dat in the working folder from the run's input data file path; returns the slab paths.
SlabPaths FCAPNAMES(int& status);

}  // namespace kaldo::slab
