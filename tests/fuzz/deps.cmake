# The fuzz targets read through the game's own readers, the app's script parser and option
# parsers included; the app's sources other than main() are built in.
file(GLOB _ts_app_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*.cpp)
list(REMOVE_ITEM _ts_app_srcs ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_sources(${exe} PRIVATE ${_ts_app_srcs})
list(APPEND TEST_DEPS game engine_render engine_audio engine_platform CLI11::CLI11)

# scripts/fuzz.sh configures with -DTS_FUZZ=ON (clang, every library built with
# -fsanitize=fuzzer-no-link,address,undefined): each *Fuzz.cpp then also becomes a libFuzzer
# program fuzz_<name> (PrefsFuzz.cpp -> fuzz_prefs), whose corpus is corpus/<name>. Each links
# only the readers it drives, so a fuzz build of one target stays small.
if(TS_FUZZ)
  set(_ts_fuzz_links_prefs engine_prefs)
  set(_ts_fuzz_links_png engine_assets)
  set(_ts_fuzz_links_design game_content)
  set(_ts_fuzz_links_catalogue game_content)
  set(_ts_fuzz_links_palette game_content)
  set(_ts_fuzz_links_cameraarea game_content)
  set(_ts_fuzz_links_locale game_library_foundation)
  set(_ts_fuzz_links_savedata game_library_foundation)
  set(_ts_fuzz_links_adsettings game_ads engine_platform)
  set(_ts_fuzz_links_script game_core engine_ui)
  set(_ts_fuzz_srcs_script ${PROJECT_SOURCE_DIR}/app/ScriptPlayer.cpp)
  file(GLOB _ts_fuzz_srcs CONFIGURE_DEPENDS ${d}/*Fuzz.cpp)
  foreach(_src ${_ts_fuzz_srcs})
    get_filename_component(_stem ${_src} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" _name ${_stem})
    string(TOLOWER ${_name} _name)
    add_executable(fuzz_${_name} ${_src} ${_ts_fuzz_srcs_${_name}})
    set_target_properties(fuzz_${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    target_compile_definitions(fuzz_${_name} PRIVATE TS_LIBFUZZER TS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_options(fuzz_${_name} PRIVATE -fsanitize=fuzzer)
    if(DEFINED _ts_fuzz_links_${_name})
      target_link_libraries(fuzz_${_name} PRIVATE ${_ts_fuzz_links_${_name}})
    else()
      # The app's parsers (script, options) come with the whole game.
      if(NOT TARGET ts_fuzz_app)
        add_library(ts_fuzz_app STATIC ${_ts_app_srcs})
        target_link_libraries(ts_fuzz_app PUBLIC game engine_render engine_audio engine_platform CLI11::CLI11)
      endif()
      target_link_libraries(fuzz_${_name} PRIVATE ts_fuzz_app)
    endif()
  endforeach()
endif()
