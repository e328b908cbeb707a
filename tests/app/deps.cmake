list(APPEND TEST_DEPS engine_core)
# The game program these tests start must be built first.
add_dependencies(${exe} tattoo-salon)
list(APPEND TEST_DEPS app_lib)
