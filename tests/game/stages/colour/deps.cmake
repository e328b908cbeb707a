list(APPEND TEST_DEPS game_stages_colour game_stages_tattoo game_core game_content engine_ui engine_tween engine_paint engine_scene3d)
# The tests build tattoos from the generated content's designs.
add_dependencies(${exe} content)
