list(APPEND TEST_DEPS game_rewards game_core game_catalog engine_ui engine_tween engine_paint)
