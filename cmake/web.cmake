# The web build: the same engine, game and program compiled by emscripten into a page. scripts/web
# configures it (emcmake) with the third-party libraries it built from Debian's sources and a sound maker
# built for this machine; the page lands in SEASONS_WEB_SITE.
#
# A file under src/engine/web/ or src/app/web/ takes the place of the file with the same path under
# src/engine/ or src/app/: those few files are where the web differs (the main loop, the font, the sound
# device, the wall clock, numbers, the page). src/engine/web/include/ fills a gap of emscripten's C++
# library.

set(SEASONS_WEB_LIBS "" CACHE PATH "Prefix of the third-party libraries built for the web")
set(SEASONS_HOST_SOUND_MAKER "" CACHE FILEPATH "The sound maker built for this machine")
set(SEASONS_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page and its files are put")
set(SEASONS_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVuSans.ttf is")
if(NOT EXISTS "${SEASONS_WEB_LIBS}/lib/libSDL2.a" OR NOT EXISTS "${SEASONS_HOST_SOUND_MAKER}")
    message(FATAL_ERROR "The web build is made by scripts/web (it needs SEASONS_WEB_LIBS and "
                        "SEASONS_HOST_SOUND_MAKER)")
endif()

add_library(web_libs INTERFACE)
target_include_directories(web_libs SYSTEM INTERFACE ${SEASONS_WEB_LIBS}/include ${SEASONS_WEB_LIBS}/include/SDL2)
foreach(lib SDL2_ttf SDL2_image SDL2 harfbuzz freetype box2d pugixml sqlite3)
    target_link_libraries(web_libs INTERFACE ${SEASONS_WEB_LIBS}/lib/lib${lib}.a)
endforeach()

# The sources of `folder`, with the web's own files in place of their desktop counterparts.
function(seasons_web_sources out folder recurse)
    if(recurse)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    else()
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    endif()
    list(FILTER sources EXCLUDE REGEX "/src/${folder}/web/")
    file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/web/*.cpp)
    foreach(web_source ${web_sources})
        string(REPLACE "/src/${folder}/web/" "/src/${folder}/" replaced ${web_source})
        if(NOT replaced IN_LIST sources)
            message(FATAL_ERROR "${web_source} replaces nothing: ${replaced} does not exist")
        endif()
        list(REMOVE_ITEM sources ${replaced})
        list(APPEND sources ${web_source})
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(seasons_web_options target)
    # The coroutine header above is the compiler's own way in its version; it says so on every use.
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-deprecated-experimental-coroutine)
    target_include_directories(${target} SYSTEM BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/src/engine/web/include)
endfunction()

seasons_web_sources(ENGINE_SOURCES engine TRUE)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC src)
# A page has one thread: background work runs on it between frames (engine/core/background_work.hpp).
target_compile_definitions(engine PUBLIC SEASONS_HAS_THREADS=0)
target_link_libraries(engine PRIVATE web_libs)
seasons_web_options(engine)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_include_directories(game PUBLIC src)
target_link_libraries(game PUBLIC engine)
seasons_web_options(game)
# Clang, unlike the desktop's GCC, warns of two constants the scene code keeps unused; the game's code is
# the desktop's as it stands.
target_compile_options(game PRIVATE -Wno-unused-const-variable)

seasons_web_sources(APP_SOURCES app FALSE)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(app STATIC ${APP_SOURCES})
target_link_libraries(app PUBLIC game)
target_compile_definitions(app PRIVATE SEASONS_VERSION="${PROJECT_VERSION}" SEASONS_CONTENT_FROM_BIN="content")
seasons_web_options(app)

# The page's content: the shipped content, the sounds made for the web, and the font.
set(WEB_CONTENT ${CMAKE_BINARY_DIR}/content)
file(GLOB_RECURSE SHIPPED_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(WEB_SOUNDS_STAMP ${CMAKE_BINARY_DIR}/sounds.stamp)
add_custom_command(
    OUTPUT ${WEB_SOUNDS_STAMP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_CONTENT}/audio
    COMMAND ${SEASONS_HOST_SOUND_MAKER} --ima-adpcm-music ${WEB_CONTENT}/audio
    COMMAND ${CMAKE_COMMAND} -E touch ${WEB_SOUNDS_STAMP}
    DEPENDS ${SEASONS_HOST_SOUND_MAKER}
    COMMENT "Synthesizing the sounds for the page (the music as IMA ADPCM)"
    VERBATIM)
set(WEB_CONTENT_STAMP ${CMAKE_BINARY_DIR}/content.stamp)
add_custom_command(
    OUTPUT ${WEB_CONTENT_STAMP}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${WEB_CONTENT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_CONTENT}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy ${SEASONS_WEB_FONTS}/DejaVuSans.ttf ${SEASONS_WEB_FONTS}/DejaVuSans-Bold.ttf
            ${WEB_CONTENT}/fonts/
    COMMAND ${CMAKE_COMMAND} -E touch ${WEB_CONTENT_STAMP}
    DEPENDS ${SHIPPED_CONTENT}
    COMMENT "Gathering the page's content"
    VERBATIM)
add_custom_target(web_content DEPENDS ${WEB_CONTENT_STAMP} ${WEB_SOUNDS_STAMP})

add_executable(seasons-run src/app/main.cpp)
target_link_libraries(seasons-run PRIVATE app)
seasons_web_options(seasons-run)
add_dependencies(seasons-run web_content)
set(WEB_PAGE_JS ${CMAKE_SOURCE_DIR}/src/app/web/page)
target_link_options(seasons-run PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
    -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
    "-sEXPORTED_FUNCTIONS=['_main','_seasons_report_json']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','ccall']"
    --preload-file ${WEB_CONTENT}@/content
    --exclude-file "*.tmx~")
set_target_properties(seasons-run PROPERTIES SUFFIX ".js" LINK_DEPENDS ${WEB_CONTENT_STAMP})

# The page: its HTML and script beside the program's, put together on every build (copying is cheap, and
# a change to the page alone links nothing).
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${WEB_PAGE_JS}/*)
add_custom_target(web_site ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SEASONS_WEB_SITE}/solutions
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_PAGE_FILES} ${SEASONS_WEB_SITE}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE_DIR:seasons-run>/seasons-run.js
            $<TARGET_FILE_DIR:seasons-run>/seasons-run.wasm $<TARGET_FILE_DIR:seasons-run>/seasons-run.data
            ${SEASONS_WEB_SITE}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/dist/icons/seasons-run-64.png
            ${SEASONS_WEB_SITE}/icon.png
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content/levels/solutions
            ${SEASONS_WEB_SITE}/solutions
    DEPENDS seasons-run
    COMMENT "Putting the page together in ${SEASONS_WEB_SITE}"
    VERBATIM)
