# Included into the clang build of the whole project (see CMakeLists.txt here) at
# its project() call. The library it links is defined later in the same build;
# target names are resolved when the build is generated.
add_executable(fuzz_receive_decoder ${CMAKE_CURRENT_LIST_DIR}/receive_decoder_fuzz.cpp)
target_link_libraries(fuzz_receive_decoder PRIVATE vx46r_core)
target_link_options(fuzz_receive_decoder PRIVATE -fsanitize=fuzzer)
