# The shift's set-up cost per scheduled guest (LevelSetupBench.cpp).
if(TARGET bench_hotel_shift)
  kit_add_bench(bench_level_setup SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelSetupBench.cpp
    LIBS bench_hotel_shift support_image)
  target_compile_definitions(bench_level_setup PRIVATE KIT_GAMEDATA_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(bench_level_setup gamedata)
endif()
