list(APPEND TEST_DEPS game_visitor game_core game_content engine_scene3d engine_ui engine_tween)
