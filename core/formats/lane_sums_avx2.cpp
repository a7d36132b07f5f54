// The lanes on 256-bit vectors. Compiled for processors with those instructions; called only after
// they were found present.
#include "core/formats/avx2_vector.hpp"
#include "core/formats/lane_sums.hpp"
#include "core/formats/lane_sums_blocks.hpp"

namespace vantor {

void continueInAvx2Lanes(TrackChecksum& sums, std::span<const std::uint8_t>& bytes) {
    continueInBlocks<Avx2>(sums, bytes);
}

} // namespace vantor
