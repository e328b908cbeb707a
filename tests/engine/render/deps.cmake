list(APPEND TEST_DEPS engine_scene3d engine_ui)
