// The engine's one exported entry point.
#include "kaldo/kaldo.h"

#include <atomic>

#include "io/units.h"
#include "run/run.h"
#include "services/status.h"

namespace {

// The engine keeps its whole state (the model, the results, the open files) in process-wide blocks, so
// one run at a time may use them. Taken when a run starts, given back when it returns.
std::atomic_flag g_running = ATOMIC_FLAG_INIT;

}  // namespace

extern "C" int IKALDO(int code) {
    if (code != 8) return kaldo::ST_WRONG_CALL;
    // A call while another run goes on in this process returns at once: it resets no block and opens,
    // writes and removes no file, so the run in progress goes on untouched.
    if (g_running.test_and_set(std::memory_order_acquire)) return kaldo::ST_BUSY;
    struct Release {
        ~Release() { g_running.clear(std::memory_order_release); }
    } release;
    int status = kaldo::ST_OK;
    // Nothing may escape to the host: RUNMAIN already turns faults of its phases into a status; this
    // is the last line of defence for faults outside them.
    try {
        kaldo::RUNMAIN(status);
    } catch (...) {
        if (status == kaldo::ST_OK) status = kaldo::ST_INTERNAL;
        try {
            kaldo::io::closeAllUnits();
            kaldo::io::endRunFiles();
        } catch (...) {
        }
    }
    return status;
}
