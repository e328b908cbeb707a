list(APPEND TEST_DEPS game_stages game_core game_content game_visitor engine_ui engine_tween engine_paint engine_scene3d)
# The tests browse and load the generated content's camera data and body-part templates.
add_dependencies(${exe} content)
