list(APPEND TEST_DEPS engine_tween)
