list(APPEND TEST_DEPS game_core game_analytics game_ads engine_ui engine_tween)
