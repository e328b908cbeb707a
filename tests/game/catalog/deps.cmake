list(APPEND TEST_DEPS game_catalog engine_ui)
