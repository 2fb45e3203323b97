// The run parameters of a case or combination: the loading code as every soil criterion takes it.
#include <gtest/gtest.h>

#include "loads/loads.h"
#include "model/blocks.h"

namespace kaldo {
namespace {

// 1 is static; 0, 2 and any other value are cyclic, with the cycles as given.
TEST(RunParameters, AnyLoadingCodeButOneIsCyclic) {
    struct Case {
        int code, kstatic;
    };
    const Case cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}, {7, 0}};
    for (const Case& c : cases) {
        resetAllBlocks();
        LCPAR(1, 4) = c.code;
        LCPAR(1, 5) = 50;
        LCBPAR(1, 4) = c.code;
        LCBPAR(1, 5) = 30;
        CTLPARCASE(1);
        EXPECT_EQ(CTLPAR.KSTATIC, c.kstatic) << "case, code " << c.code;
        EXPECT_EQ(CTLPAR.NCYCLES, 50.0);
        CTLPARCOMB(1);
        EXPECT_EQ(CTLPAR.KSTATIC, c.kstatic) << "combination, code " << c.code;
        EXPECT_EQ(CTLPAR.NCYCLES, 30.0);
    }
}

}  // namespace
}  // namespace kaldo
