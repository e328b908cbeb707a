list(APPEND TEST_DEPS game_scenes engine_ui engine_platform engine_render app_lib)
