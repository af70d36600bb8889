#include "modem/SquelchGate.h"

#include <algorithm>

namespace morvik::modem {

bool SquelchGate::passes(int64_t start, int64_t end) const {
    if (!open_[end & (kHistory - 1)])
        return false;
    for (int64_t k = std::max<int64_t>(start - kHold, 0); k <= start; ++k) {
        if (open_[k & (kHistory - 1)])
            return true;
    }
    return false;
}

}  // namespace morvik::modem
