list(APPEND TEST_DEPS game_analytics game_core game_ads engine_platform)
