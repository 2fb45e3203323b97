// The flexible pile cap: the cap as a plate of finite elements on its piles.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/vectors.h"

namespace kaldo {

// The flexible cap takes the place of the group solution of a load case or combination. With FLXCAP = 2
// it writes the cap's plate model under the loads P (the slab input file and the keyword model file,
// named after the input data file); with any other positive FLXCAP it runs the slab analysis of the
// plate on the piles from the slab input file, with the load P of the case or combination in place of
// the cap's load the model holds, writing the case's part of the slab listing, result, convergence and
// trace files. Nothing of the slab analysis returns into the group solution but the case's status line. A
// fault of the slab model or its solution, or of a pile analysed for it, sets status and ends the run
// with its message; a stop request of the host sets ST_STOPPED. balanced is the group solution's rule
// of balance: whether a state whose forces miss the load by imbalance stands, for a load of size load
// and a convergence tolerance (the slab's settled states are held to it as the cap's iterates are).
// verdict judges the piles of the plate's reported state (the last converged step, where the slab
// analysis evaluates every pile once more) as the group solution judges a rigid cap's: it warns of the
// piles that failed there and returns the lines that name them, none when no pile failed. A plate whose
// reported state has failed piles ends its case with the piles' failure (code 6) and those lines.
void FCAPRUN(Vec6& P, int& status, const std::function<bool(double imbalance, double load, double tolerance)>& balanced,
             const std::function<std::vector<std::string>()>& verdict = {});

// At the end of a run: closes the slab files that the run's slab analyses wrote, and tells of an earlier
// plate model that an export of the run found at the model's name and kept beside it, unless the run's
// own export wrote that very model (the copy is then dropped).
void endFlexCap();

// The files of the flexible cap for the input data file at inputPath, each with what it is: the plate
// model (read by the slab analysis, written by the export), the keyword model file, the slab listing,
// results, convergence and trace files beside the input, and the slab file list gslab.dat in the working
// folder. They are named after the input alone, so a run knows them before it reads the input.
std::vector<std::pair<std::string, std::string>> flexCapFiles(const std::string& inputPath);

}  // namespace kaldo
