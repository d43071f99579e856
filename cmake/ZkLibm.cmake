# zk_libm: the transcendental functions (sin, atan2, exp, pow and the rest,
# float and double) compiled from Debian's musl source package into every
# build, desktop and browser alike. The C libraries round these differently
# in the last bit (glibc against the browser's musl, and a phone's libc
# would be a third), and Bullet calls them every step, so without one shared
# copy the same input script drifts apart between platforms within seconds.
# sqrt, floor, fabs and scalbn are exact in every C library and stay the
# system's.
#
# Linked whole into every program (through zk_math) so that its definitions
# win over the C library's wherever they are called from, Bullet included.
# Compiled the same way in every configuration (no sanitizers, fixed
# optimisation, no contraction) so debug and release compute the same bits.
set(ZK_MUSL_DEB_VERSION "1.2.3-1")
if(EMSCRIPTEN)
  # CMake knows no whole-archive link for this platform; its linker has one.
  set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "-Wl,--whole-archive" "<LINK_ITEM>" "-Wl,--no-whole-archive")
  set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()
set(ZK_LIBM_FUNCTIONS
  sin cos tan asin acos atan atan2 exp exp2 log log2 log10 pow cbrt sinh cosh tanh expm1 log1p sincos
  sinf cosf tanf asinf acosf atanf atan2f expf exp2f logf log2f log10f powf cbrtf sinhf coshf tanhf
  expm1f log1pf sincosf)
set(ZK_LIBM_KERNELS
  __sin __cos __tan __rem_pio2 __rem_pio2_large __sindf __cosdf __tandf __rem_pio2f __expo2 __expo2f
  exp_data log_data log2_data pow_data exp2f_data logf_data log2f_data powf_data
  __math_oflow __math_uflow __math_xflow __math_invalid __math_divzero
  __math_oflowf __math_uflowf __math_xflowf __math_invalidf __math_divzerof)

execute_process(
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/debsrc.sh musl ${ZK_MUSL_DEB_VERSION}
  OUTPUT_VARIABLE _zk_musl_out
  RESULT_VARIABLE _zk_musl_rc)
if(NOT _zk_musl_rc EQUAL 0)
  message(FATAL_ERROR "scripts/debsrc.sh musl failed (${_zk_musl_rc})")
endif()
string(STRIP "${_zk_musl_out}" _zk_musl_out)
string(REGEX REPLACE ".*\n" "" _zk_musl_src "${_zk_musl_out}")

set(_zk_libm_sources)
foreach(name IN LISTS ZK_LIBM_FUNCTIONS ZK_LIBM_KERNELS)
  list(APPEND _zk_libm_sources ${_zk_musl_src}/src/math/${name}.c)
endforeach()
add_library(zk_libm STATIC ${_zk_libm_sources})
target_include_directories(zk_libm BEFORE PRIVATE
  ${PROJECT_SOURCE_DIR}/cmake/libm ${_zk_musl_src}/src/internal ${_zk_musl_src}/arch/generic)
target_compile_definitions(zk_libm PRIVATE "hidden=__attribute__((__visibility__(\"hidden\")))")
# Replaces whatever the configuration's flags say: these are someone else's
# sources, checked by their own project, and must compile to the same code
# in every build type.
set_target_properties(zk_libm PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
target_compile_options(zk_libm PRIVATE -O2 -w -ffp-contract=off -fno-builtin -fno-sanitize=all)
message(STATUS "libm: musl ${ZK_MUSL_DEB_VERSION} maths from ${_zk_musl_src}")
