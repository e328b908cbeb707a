list(APPEND TEST_DEPS engine_audio engine_tween)
