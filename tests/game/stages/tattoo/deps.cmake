list(APPEND TEST_DEPS game_stages_tattoo game_screens game_core game_content engine_ui engine_tween engine_paint engine_spline engine_scene3d)
# The tests load the generated content's tattoo templates and work models.
add_dependencies(${exe} content)
