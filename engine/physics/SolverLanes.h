#pragma once
// SSE forms of the few btVector3 and btMatrix3x3 operations the solver's
// passes repeat, each lane doing exactly what Bullet's scalar build does for
// its component (products and sums in the same order), so the results are
// the same bits. Only for x86 builds with SSE2; the callers keep the scalar
// code for the rest.
#if defined(__SSE2__)
#include <LinearMath/btMatrix3x3.h>
#include <xmmintrin.h>

namespace zk::physics::lanes {

inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}
inline void Store(btVector3& v, __m128 x) {
    _mm_storeu_ps(v.m_floats, x);
}
/// -v: the sign flipped, as btVector3's unary minus (0 - v would turn -0 to 0).
inline __m128 Negate(__m128 v) {
    return _mm_xor_ps(v, _mm_set1_ps(-0.0f));
}
/// m * v: each row's dot with v, summed (x + y) + z as btVector3::dot does.
inline __m128 Mul(const btMatrix3x3& m, __m128 v) {
    __m128 x = _mm_mul_ps(Load(m[0]), v), y = _mm_mul_ps(Load(m[1]), v);
    __m128 z = _mm_mul_ps(Load(m[2]), v), w = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, w);
    return _mm_add_ps(_mm_add_ps(x, y), z);
}
/// Four dot products side by side (a.b, c.d, e.f, g.h), each summed
/// (x + y) + z as btVector3::dot does.
inline __m128 Dots(__m128 a, __m128 b, __m128 c, __m128 d, __m128 e, __m128 f, __m128 g, __m128 h) {
    __m128 x = _mm_mul_ps(a, b), y = _mm_mul_ps(c, d), z = _mm_mul_ps(e, f), w = _mm_mul_ps(g, h);
    _MM_TRANSPOSE4_PS(x, y, z, w);
    return _mm_add_ps(_mm_add_ps(x, y), z);
}
/// v.dot(v) as btVector3::length2 adds it.
inline float Length2(__m128 v) {
    alignas(16) float f[4];
    _mm_store_ps(f, _mm_mul_ps(v, v));
    return (f[0] + f[1]) + f[2];
}

}  // namespace zk::physics::lanes
#endif
