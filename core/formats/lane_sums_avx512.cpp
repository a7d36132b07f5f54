// The lanes with the 512-bit instruction set and its extensions: 32 lanes on 512-bit vectors, and
// the rotate of every step one instruction (a 16-bit funnel shift) instead of three. The bytes
// behind the last whole 512-byte block go through 16 such lanes on 256-bit vectors. Compiled for
// processors with those instructions; called only after they were found present.
#include "core/formats/avx2_vector.hpp"
#include "core/formats/lane_sums.hpp"
#include "core/formats/lane_sums_blocks.hpp"

namespace vantor {

namespace {

struct Avx512 : Avx2 {
    static Vector rotateLeft3(Vector x) { return _mm256_shldi_epi16(x, x, 3); }
};

// Four 128-bit parts of 8 lanes each.
struct Avx512Wide {
    using Vector = __m512i;
    using LaneBits = std::uint64_t;
    static constexpr int Lanes = 32;

    // 16 bytes from first and 16 from each 128 bytes on, four in all.
    static Vector loadRow(const std::uint8_t* first) {
        const auto at = [first](int part) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 128 * part));
        };
        const __m512i low = _mm512_castsi128_si512(at(0));
        return _mm512_inserti32x4(_mm512_inserti32x4(_mm512_inserti32x4(low, at(1), 1), at(2), 2), at(3), 3);
    }
    static Vector broadcast16(std::uint16_t v) { return _mm512_set1_epi16(static_cast<short>(v)); }
    static Vector broadcast32(std::int32_t v) { return _mm512_set1_epi32(v); }
    static Vector inEveryPart16(short e0, short e1, short e2, short e3, short e4, short e5, short e6,
                                short e7) {
        return _mm512_broadcast_i32x4(_mm_setr_epi16(e0, e1, e2, e3, e4, e5, e6, e7));
    }
    static Vector laneNumbers() {
        alignas(64) static constexpr std::uint16_t numbers[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                                  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                                  22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
        return _mm512_load_si512(numbers);
    }

    static Vector rotateLeft3(Vector x) { return _mm512_shldi_epi16(x, x, 3); }
    static Vector add16(Vector a, Vector b) { return _mm512_add_epi16(a, b); }
    static Vector add32(Vector a, Vector b) { return _mm512_add_epi32(a, b); }
    static Vector add64(Vector a, Vector b) { return _mm512_add_epi64(a, b); }
    static Vector addSaturated16(Vector a, Vector b) { return _mm512_adds_epu16(a, b); }
    static Vector equal16(Vector a, Vector b) { return _mm512_movm_epi16(_mm512_cmpeq_epi16_mask(a, b)); }
    static Vector greater16(Vector a, Vector b) { return _mm512_movm_epi16(_mm512_cmpgt_epi16_mask(a, b)); }
    static Vector bitOr(Vector a, Vector b) { return _mm512_or_si512(a, b); }
    static Vector bitAnd(Vector a, Vector b) { return _mm512_and_si512(a, b); }
    static Vector bitAndNot(Vector a, Vector b) { return _mm512_andnot_si512(a, b); }
    static Vector multiplyAdd16(Vector a, Vector b) { return _mm512_madd_epi16(a, b); }
    static Vector packSigned32(Vector a, Vector b) { return _mm512_packs_epi32(a, b); }
    static Vector interleaveLow8(Vector a, Vector b) { return _mm512_unpacklo_epi8(a, b); }
    static Vector interleaveHigh8(Vector a, Vector b) { return _mm512_unpackhi_epi8(a, b); }
    static Vector interleaveLow16(Vector a, Vector b) { return _mm512_unpacklo_epi16(a, b); }
    static Vector interleaveHigh16(Vector a, Vector b) { return _mm512_unpackhi_epi16(a, b); }
    static Vector interleaveLow32(Vector a, Vector b) { return _mm512_unpacklo_epi32(a, b); }
    static Vector interleaveHigh32(Vector a, Vector b) { return _mm512_unpackhi_epi32(a, b); }
    static Vector interleaveLow64(Vector a, Vector b) { return _mm512_unpacklo_epi64(a, b); }
    static Vector interleaveHigh64(Vector a, Vector b) { return _mm512_unpackhi_epi64(a, b); }
    static Vector byteSums(Vector a) { return _mm512_sad_epu8(a, _mm512_setzero_si512()); }

    template <int N> static Vector shiftRight32(Vector a) { return _mm512_srli_epi32(a, N); }
    // Element i of each part takes element i - N of the same part, the first N take 0.
    template <int N> static Vector shiftUpInParts(Vector a) { return _mm512_bslli_epi128(a, 2 * N); }
    static Vector lowHalvesSignExtended32(Vector a) {
        return _mm512_srai_epi32(_mm512_slli_epi32(a, 16), 16);
    }

    static std::uint64_t byteSignBits(Vector a) { return _mm512_movepi8_mask(a); }
    static std::uint32_t sumOf64(Vector a) { return static_cast<std::uint32_t>(_mm512_reduce_add_epi64(a)); }
    // Every lane of part p lane 7 of part p - N; the first N parts 0.
    template <int N> static Vector lastOfPartBelow(Vector a) {
        const Vector high = _mm512_shufflehi_epi16(a, 0xFF);
        return partsUp<N>(_mm512_unpackhi_epi64(high, high));
    }
    // Lane i takes lane i - 1; lane 0 takes 0.
    static Vector lanesUp(Vector a) { return _mm512_alignr_epi8(a, partsUp<1>(a), 14); }
    // Lane i takes lane i + 1; lane 31 takes 0.
    static Vector lanesDown(Vector a) {
        return _mm512_alignr_epi8(_mm512_alignr_epi64(_mm512_setzero_si512(), a, 2), a, 2);
    }
    static std::uint16_t lane(Vector a, int i) {
        alignas(64) std::uint16_t lanes[32];
        _mm512_store_si512(lanes, a);
        return lanes[i];
    }
    static std::uint16_t lastLane(Vector a) {
        return static_cast<std::uint16_t>(_mm_extract_epi16(_mm512_extracti32x4_epi32(a, 3), 7));
    }

private:
    // Part p takes part p - N; the first N parts take 0.
    template <int N> static Vector partsUp(Vector a) {
        return _mm512_alignr_epi64(a, _mm512_setzero_si512(), 8 - 2 * N);
    }
};

} // namespace

void continueInAvx512Lanes(TrackChecksum& sums, std::span<const std::uint8_t>& bytes) {
    continueInBlocks<Avx512Wide>(sums, bytes);
    if (bytes.size() < LaneBlock<Avx512Wide>::Size) {
        continueInBlocks<Avx512>(sums, bytes);
    }
}

} // namespace vantor
