list(APPEND TEST_DEPS game_ads game_core game_analytics engine_platform engine_ui)
