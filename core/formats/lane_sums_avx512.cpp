// The lanes on 256-bit vectors, with the 16-bit funnel shift of the 512-bit instruction set's later
// extensions: the rotate of every step is then one instruction instead of three. Compiled for
// processors with those instructions; called only after they were found present.
#include "core/formats/avx2_vector.hpp"
#include "core/formats/lane_sums.hpp"
#include "core/formats/lane_sums_blocks.hpp"

namespace vantor {

namespace {

struct Avx512 : Avx2 {
    static Vector rotateLeft3(Vector x) { return _mm256_shldi_epi16(x, x, 3); }
};

} // namespace

void continueInAvx512Lanes(TrackChecksum& sums, std::span<const std::uint8_t>& bytes) {
    continueInBlocks<Avx512>(sums, bytes);
}

} // namespace vantor
