list(APPEND TEST_DEPS game_scenes engine_ui engine_platform engine_render)
target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/app/ScriptPlayer.cpp)
target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/app/Autoplayer.cpp)
