list(APPEND TEST_DEPS game_stages_ink game_core game_content game_analytics engine_ui engine_tween engine_platform)
# The bar is filled from the generated palette.
add_dependencies(${exe} content)
