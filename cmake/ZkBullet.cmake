# Bullet comes from Debian's source package, built with BT_THREADSAFE by
# scripts/bullet.sh into a cache outside the tree (a warm machine only
# checks the key). The toolchain file, if any, is handed on, so a browser
# configure (emcmake) gets a Bullet built by the same compiler.
# ZK_BULLET_ROOT may name a prefix built elsewhere.
set(ZK_BULLET_ROOT "" CACHE PATH "Install prefix of our Bullet build (empty: build or reuse the cached one)")

if(NOT ZK_BULLET_ROOT)
  set(_zk_bullet_args)
  if(CMAKE_TOOLCHAIN_FILE)
    list(APPEND _zk_bullet_args --toolchain ${CMAKE_TOOLCHAIN_FILE})
  endif()
  execute_process(
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/bullet.sh ${_zk_bullet_args}
    OUTPUT_VARIABLE _zk_bullet_out
    RESULT_VARIABLE _zk_bullet_rc)
  if(NOT _zk_bullet_rc EQUAL 0)
    message(FATAL_ERROR "scripts/bullet.sh failed (${_zk_bullet_rc})")
  endif()
  string(STRIP "${_zk_bullet_out}" _zk_bullet_out)
  string(REGEX REPLACE ".*\n" "" _zk_bullet_prefix "${_zk_bullet_out}")
else()
  set(_zk_bullet_prefix ${ZK_BULLET_ROOT})
endif()

add_library(zk_bullet INTERFACE)
target_include_directories(zk_bullet SYSTEM INTERFACE ${_zk_bullet_prefix}/include/bullet)
target_compile_definitions(zk_bullet INTERFACE BT_THREADSAFE=1)
target_link_libraries(zk_bullet INTERFACE
  ${_zk_bullet_prefix}/lib/libBulletDynamics.a
  ${_zk_bullet_prefix}/lib/libBulletCollision.a
  ${_zk_bullet_prefix}/lib/libLinearMath.a
  Threads::Threads)
message(STATUS "Bullet: ${_zk_bullet_prefix}")
