/*
 * Turns a run's status code into the lines of its completion report, writes a fault's detail to
 * the runtime file, and converts file faults into status codes. reportFault is the shared path: a
 * failed write found by writeFailureStops ends there, while openListedFile throws a FileFault for
 * the guard around the run's phase to report. Status is passed by reference and set only while it
 * is still ST_OK, so the first fault recorded decides the code the completion report prints.
 */
#include "services/status.h"

#include "io/units.h"
#include "model/files.h"
#include "services/unitno.h"

namespace kaldo {

namespace {

// The header line of every completion record except ST_OK and ST_STOPPED, including an unknown
// code.
const char* const ERR = "    * ERROR IN ANALYSIS *";

// One code's message: the lines printed after the ERR header.
struct Message {
    int code;
    std::vector<std::string> lines;  // after the error line
};

// Built once, on first use, as a function-local static. completionLines searches it in order and
// takes the first entry whose code matches.
const std::vector<Message>& messages() {
    static const std::vector<Message> table = {
        {ST_NODE, {"    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE"}},
        {ST_NODE2D, {"    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE2D"}},
        {ST_SINGULAR_STIFFNESS, {"    DETERMINANT OF STIFFNESS MATRIX IS ZERO"}},
        {ST_ROCK_NO_STRENGTH, {"    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO"}},
        {ST_BEYOND_UNIT_WEIGHT, {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR UNIT WEIGHT"}},
        {ST_BEYOND_COHESION, {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR COHESION"}},
        {ST_BEYOND_FRICTION, {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR FRICTION ANGLE"}},
        {ST_BEYOND_SIDE_FRICTION, {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR SIDE FRICTION"}},
        {ST_BEYOND_TIP_RESISTANCE,
         {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR SIDE RESISTANCE"}},
        {ST_BEYOND_FRICTION_SEGMENT,
         {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR FRICTION ANGLE"}},
        {ST_SILT_NO_FRICTION, {"    SILT, THE FRICTION ANGLE IS ZERO"}},
        {ST_SILT_SLOPE_OVER_FRICTION, {"    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
        {ST_SAND_NO_FRICTION, {"    SAND, THE FRICTION ANGLE IS ZERO"}},
        {ST_SAND_SLOPE_OVER_FRICTION, {"    SAND, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
        {ST_LSCURVE_NO_E50, {"     LS CURVE, E50 VALUE IS ZERO"}},
        {ST_LSCURVE_NO_COHESION, {"      LS CURVE, COHESION VALUE IS ZERO"}},
        {ST_TQCURVE_NO_E50, {"     TORQUE CURVE, E50 VALUE IS ZERO"}},
        {ST_TQCURVE_NO_COHESION, {"     TORQUE CURVE, COHESION VALUE IS ZERO"}},
        {ST_AXIAL_NOCONVERGE, {"     CONVERGENCE ERROR, ", "     WHILE COMPUTING AXIAL FORCES ALONG PILE"}},
        {ST_INTERNAL, {"    100, INTERNAL ERROR OF THE ENGINE"}},
        {ST_NAMES, {"    101, FILE LIST Names.dat IS MISSING OR INCOMPLETE"}},
        {ST_PATHLEN, {"    102, A PATH IN Names.dat IS LONGER THAN 256 CHARACTERS"}},
        {ST_NOINPUT, {"    103, INPUT DATA FILE CANNOT BE OPENED"}},
        {ST_FILEOPEN, {"    104, A REPORT OR DATA FILE CANNOT BE OPENED"}},
        {ST_WRITEFAIL, {"    105, A REPORT OR DATA FILE CANNOT BE WRITTEN"}},
        {ST_SCRATCHREAD, {"    106, A SCRATCH FILE CANNOT BE READ BACK"}},
        {ST_BUSY, {"    107, ANOTHER RUN OF THE ENGINE IS GOING ON IN THIS PROCESS"}},
        {ST_MALFORMED, {"    110, MALFORMED VALUE IN THE INPUT DATA FILE"}},
        {ST_REALFORINT, {"    111, A REAL WHERE AN INTEGER IS DUE IN THE INPUT DATA FILE"}},
        {ST_EARLYEND, {"    112, EARLY END OF THE INPUT DATA FILE"}},
        {ST_CAPACITY, {"    113, INPUT COUNT EXCEEDS THE CAPACITY OF ITS TABLE"}},
        {ST_INDEX, {"    114, INPUT NUMBER OUT OF RANGE"}},
        {ST_BADVALUE, {"    115, INPUT VALUE THE ANALYSIS CANNOT USE"}},
        {ST_NOCONVERGE, {"    116, NO CONVERGENCE OF A CURVE COMPUTATION"}},
        {ST_ZEROGJ, {"    117, TORSIONAL RIGIDITY GJ OF A PILE SECTION IS ZERO"}},
    };
    return table;
}

}  // namespace

std::vector<std::string> completionLines(int status) {
    // These two codes give a single line with no error header.
    if (status == ST_OK) return {"    ANALYSIS COMPLETED"};
    if (status == ST_STOPPED) return {"     *** ANALYSIS STOPPED BY USER ***"};
    std::vector<std::string> out{ERR};
    // Example: status 22 gives ERR followed by its two lines, three lines in all.
    for (const Message& m : messages()) {
        if (m.code == status) {
            out.insert(out.end(), m.lines.begin(), m.lines.end());
            return out;
        }
    }
    // A code with no table entry, such as ST_WRONG_CALL (1), gives ERR and then "    1, UNKNOWN
    // CODE".
    out.push_back("    " + std::to_string(status) + ", UNKNOWN CODE");
    return out;
}

void reportFault(int& status, int code, const std::string& detail) {
    // Falls back to unit 0, which the header describes as the standard error stream, when the
    // runtime file is not open.
    io::Unit& rt = io::unit(RUNTIME_UNIT).isOpen() ? io::unit(RUNTIME_UNIT) : io::unit(0);
    rt.free() << "    **** KALDO ERROR " << code << " ****";
    rt.free() << "    " << detail;
    // Flushed at once, so the detail reaches the file even if the run ends straight after.
    rt.flush();
    // A later fault still writes its detail but keeps the earlier code.
    if (status == ST_OK) status = code;
}

void openListedFile(int unit, int record, io::Mode mode, io::Form form, bool buffered) {
    const std::string& path = namesPath(record);
    // A successful open returns here; on failure the throw carries the path, the record number and
    // the unit's own open error.
    if (io::unit(unit).open(path, mode, form, buffered)) return;
    throw FileFault(ST_FILEOPEN, "file \"" + path + "\" (record " + std::to_string(record) +
                                     " of Names.dat) cannot be opened: " + io::unit(unit).openError());
}

bool writeFailureStops(int& status) {
    const io::WriteFailure f = io::firstWriteFailure();
    // any is false while every write has held, so the run goes on.
    if (!f.any) return false;
    // Returns true even when an earlier status blocks the report, so any failed write still ends
    // the run.
    if (status == ST_OK) reportFault(status, ST_WRITEFAIL, "file \"" + f.path + "\" cannot be written: " + f.reason);
    return true;
}

}  // namespace kaldo
