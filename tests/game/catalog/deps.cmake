list(APPEND TEST_DEPS game_catalog game_core game_content game_analytics game_cameras engine_ui engine_scene3d engine_platform)
# The pack bar is built from the generated catalogue and designs.
add_dependencies(${exe} content)
