# Fails when any of our C++ sources differs from what clang-format would make of it.
file(GLOB_RECURSE files
    "${ROOT}/BrenvoModules/*.h" "${ROOT}/BrenvoModules/*.cpp"
    "${ROOT}/plugin/*.h" "${ROOT}/plugin/*.cpp"
    "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp"
    "${ROOT}/benchmarks/*.h" "${ROOT}/benchmarks/*.cpp")
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${files} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Run clang-format -i on the files above")
endif()
