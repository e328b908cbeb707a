list(APPEND TEST_DEPS game_cameras game_core engine_ui engine_tween engine_routine engine_scene3d)
# The area-camera check reads the generated camera assets.
list(APPEND TEST_DEPS game_content)
add_dependencies(${exe} content)
