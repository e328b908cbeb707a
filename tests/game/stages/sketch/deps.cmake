list(APPEND TEST_DEPS game_stages_sketch game_stages game_screens game_ads game_core game_content engine_ui engine_scene3d)
# The stencil comes from the generated catalogue and designs.
add_dependencies(${exe} content)
