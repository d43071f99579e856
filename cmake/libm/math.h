/* The <math.h> the maths kernels (cmake/ZkLibm.cmake) are compiled against,
   in place of the C library's: glibc's header declares internal names of its
   own (__sin, __cos) that the kernels define with other signatures. Only what
   the kernels use is here; classification goes through the compiler's
   builtins, which give the same answers as bit tests. */
#ifndef ZK_LIBM_MATH_H
#define ZK_LIBM_MATH_H

#include <float.h>

typedef float float_t; /* FLT_EVAL_METHOD 0 on every target we build */
typedef double double_t;

#define FP_NAN 0
#define FP_INFINITE 1
#define FP_ZERO 2
#define FP_SUBNORMAL 3
#define FP_NORMAL 4
#define fpclassify(x) __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, x)
#define isnan(x) __builtin_isnan(x)
#define isinf(x) __builtin_isinf(x)
#define isfinite(x) __builtin_isfinite(x)
#define isnormal(x) __builtin_isnormal(x)
#define signbit(x) __builtin_signbit(x)
#define INFINITY __builtin_inff()
#define NAN __builtin_nanf("")
#define HUGE_VAL __builtin_huge_val()
#define HUGE_VALF __builtin_huge_valf()
#define M_PI_2 1.57079632679489661923
#define MATH_ERRNO 1
#define MATH_ERREXCEPT 2
#define math_errhandling 2

double sin(double), cos(double), tan(double), asin(double), acos(double), atan(double);
double atan2(double, double), exp(double), exp2(double), log(double), log2(double), log10(double);
double pow(double, double), cbrt(double), sinh(double), cosh(double), tanh(double);
double expm1(double), log1p(double), fabs(double), sqrt(double), floor(double), scalbn(double, int);
void sincos(double, double*, double*);
float sinf(float), cosf(float), tanf(float), asinf(float), acosf(float), atanf(float);
float atan2f(float, float), expf(float), exp2f(float), logf(float), log2f(float), log10f(float);
float powf(float, float), cbrtf(float), sinhf(float), coshf(float), tanhf(float);
float expm1f(float), log1pf(float), fabsf(float), sqrtf(float), floorf(float), scalbnf(float, int);
void sincosf(float, float*, float*);

#endif
