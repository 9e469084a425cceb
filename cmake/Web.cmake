# The browser build: the engine, content and game layers as they are, with the web back-end
# (render/Web*) and host (app/Web*) in place of the desktop's SDL, GLEW and SQLite parts. It
# makes one page in build/web/page: index.html, its script, its module and the packed data
# (the content files and the interface font).

# Optimised for size, asserts kept; no debug info, which would multiply the module's size.
# (Debian's clang 14 crashes splitting some of the game's coroutines at -O2; -Os is sound.)
set(CMAKE_CXX_FLAGS_RELEASE "-Os")
set(CMAKE_C_FLAGS_RELEASE "-Os")

# The header-only libraries come from Debian's packages like everything else. Their folders
# are linked into one include directory, so that the compiler never sees the host's C
# library headers beside them.
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(folder glm fmt nlohmann stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${WEB_HEADERS}/${folder} SYMBOLIC)
endforeach()
set(WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${WEB_FONT_DIR}/${font})
    message(FATAL_ERROR "${WEB_FONT_DIR}/${font} is missing: run scripts/bootstrap")
  endif()
endforeach()
set(WEB_DISPLAY_FONT /usr/share/fonts/truetype/lato/Lato-Black.ttf)
if(NOT EXISTS ${WEB_DISPLAY_FONT})
  message(FATAL_ERROR "${WEB_DISPLAY_FONT} is missing: run scripts/bootstrap")
endif()

# Coroutines that resume one another need WebAssembly's tail calls. This clang finds the
# coroutine support under std::experimental (see cmake/web-include) and says so each time.
target_compile_options(ironbore_options INTERFACE -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
target_link_options(ironbore_options INTERFACE -fexceptions -mtail-call)
target_compile_definitions(ironbore_options INTERFACE FMT_HEADER_ONLY)
target_include_directories(ironbore_options SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web-include ${WEB_HEADERS}
                                                            ${WEB_HEADERS}/stb)

# Each layer is every source in its folder but the ones named here: the desktop's platform
# files, which the web files stand in for.
function(ironbore_web_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(excluded ${ARGN})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${dir}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ironbore_options)
endfunction()

ironbore_web_layer(engine engine save/SqlitePrefsStore.cpp save/SaveStoreRecovery.cpp)
target_compile_definitions(engine PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

ironbore_web_layer(content content)
target_link_libraries(content PUBLIC engine)
# The page's packed files are mounted here (see --preload-file below).
target_compile_definitions(content PRIVATE IRONBORE_CONTENT_DIR="/content")

ironbore_web_layer(game game)
target_link_libraries(game PUBLIC engine content)

ironbore_web_layer(render render Window.cpp DesktopInput.cpp SdlAudio.cpp Frontend.cpp PngFile.cpp)
target_link_libraries(render PUBLIC engine)

# The page shares the save tool's dump format and checks, and the demo's bot (?demo).
add_library(app STATIC app/GameSession.cpp app/FocusPause.cpp app/StoragePrefsStore.cpp
                       app/DataDirectory.cpp app/FileLineSink.cpp app/PrefsTool.cpp
                       app/Demo.cpp app/CardPolicy.cpp app/HeadlessHost.cpp app/MetaBot.cpp app/TutorialBot.cpp
                       app/WebHost.cpp app/WebStorage.cpp app/WebOptions.cpp app/WebSaveTransfer.cpp
                       app/WebEventLog.cpp)
target_link_libraries(app PUBLIC game render)

file(GLOB web_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json)
set(web_preload)
foreach(file ${web_content})
  get_filename_component(file_name ${file} NAME)
  list(APPEND web_preload "SHELL:--preload-file ${file}@/content/${file_name}")
endforeach()
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  list(APPEND web_preload "SHELL:--preload-file ${WEB_FONT_DIR}/${font}@${WEB_FONT_DIR}/${font}")
endforeach()
list(APPEND web_preload "SHELL:--preload-file ${WEB_DISPLAY_FONT}@${WEB_DISPLAY_FONT}")

add_executable(ironbore app/WebMain.cpp)
# Emscripten's linker runs Debian's acorn (node-acorn), which lives where Debian's Node.js
# looks for modules but another Node.js on the PATH may not.
set_property(TARGET ironbore PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
target_link_libraries(ironbore PRIVATE app)
set_target_properties(ironbore PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
target_link_options(ironbore PRIVATE
  -Os
  -lopenal
  "SHELL:-s USE_WEBGL2=1"
  "SHELL:-s MIN_WEBGL_VERSION=2"
  "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s MINIFY_HTML=0"
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free,_ironbore_state,_ironbore_rect,_ironbore_import_save"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,addRunDependency,removeRunDependency"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  ${web_preload})
set_property(TARGET ironbore APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html ${web_content})

# The installable, offline page: a manifest, app icons painted by the game's own art code
# (a small tool of ours, run under Node.js at build time) and a service worker that keeps the
# page's files by their content hashes.
add_executable(ironbore-icons app/WebIcons.cpp render/PngFile.cpp)
set_property(TARGET ironbore-icons PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
target_link_libraries(ironbore-icons PRIVATE render)
set_target_properties(ironbore-icons PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
target_link_options(ironbore-icons PRIVATE -Os "SHELL:-s ENVIRONMENT=node" "SHELL:-s NODERAWFS=1"
                                           "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s EXIT_RUNTIME=1")
set(WEB_PAGE ${CMAKE_BINARY_DIR}/page)
set(WEB_ICON_SIZES 192 512)
set(web_icons)
foreach(size ${WEB_ICON_SIZES})
  list(APPEND web_icons ${WEB_PAGE}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${web_icons}
  COMMAND node --no-experimental-fetch $<TARGET_FILE:ironbore-icons> ${WEB_PAGE} ${WEB_ICON_SIZES}
  DEPENDS ironbore-icons VERBATIM)
add_custom_command(OUTPUT ${WEB_PAGE}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${WEB_PAGE}/manifest.webmanifest
  DEPENDS ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ironbore VERBATIM)
# Written last: it lists every file of the page with its hash.
add_custom_command(OUTPUT ${WEB_PAGE}/service-worker.js
  COMMAND node ${CMAKE_SOURCE_DIR}/web/offline.mjs ${WEB_PAGE}
  DEPENDS ironbore ${web_icons} ${WEB_PAGE}/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/offline.mjs
          ${CMAKE_SOURCE_DIR}/web/service-worker.js
  VERBATIM)
add_custom_target(offline-page ALL DEPENDS ${WEB_PAGE}/service-worker.js)
