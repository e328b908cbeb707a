list(APPEND TEST_DEPS game_cameras game_core engine_ui engine_tween engine_routine engine_scene3d)
# The area-camera check reads the generated camera assets; the framing test plays the area
# selection with the visitor from its template.
list(APPEND TEST_DEPS game_content game_stages game_visitor)
add_dependencies(${exe} content)
