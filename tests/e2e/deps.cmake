list(APPEND TEST_DEPS game_scenes engine_ui engine_platform)
target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/app/ScriptPlayer.cpp)
