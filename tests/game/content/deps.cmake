# The tests read the generated content and run the generator itself.
add_dependencies(${exe} content contentgen)
target_compile_definitions(${exe} PRIVATE TS_CONTENTGEN="$<TARGET_FILE:contentgen>")

