/*
 * Builds the shared state on the first call to vp().
 */
#include "base/variables.h"

namespace tpv {

VariablesPublicas& vp()
{
    static VariablesPublicas v;
    return v;
}

}  // namespace tpv
