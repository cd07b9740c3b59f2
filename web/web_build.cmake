# The web build of farmplay: index.html, index.js, index.wasm and index.data in build-web/site.

# The pictures a native build prepared (its farm_pictures target), which farmplay finds beside
# itself at /pictures. Without them the page rasterises every SVG as it first shows it.
set(FARM_WEB_PICTURES "" CACHE PATH "a native build's prepared pictures folder, packed at /pictures")

# Prepared pictures the page fetches only after its first frame (pictures.data and pictures.js,
# written into /pictures when they come), so the first scene's pictures come first, alone.
set(FARM_WEB_LATER_PICTURES "" CACHE PATH "more prepared pictures, fetched after the first frame")

# The first scene's prepared pictures that only one window size draws, window by window
# (WIDTHxHEIGHT=folder;...): the page fetches its screen's before the game starts
# (window-WIDTHxHEIGHT.data and .js, into /pictures), the others once the first frame is up.
set(FARM_WEB_WINDOW_PICTURES "" CACHE STRING "the first scene's pictures of one window size, as WIDTHxHEIGHT=folder;...")

# The other scenes' own assets (their pictures' sources and sounds), fetched into /assets right
# after the first frame (scenes.data and scenes.js); a scene asked for waits for them.
set(FARM_WEB_SCENE_ASSETS "" CACHE PATH "the other scenes' assets, fetched after the first frame")

# More of the assets (the font), fetched with the later pictures into /assets.
set(FARM_WEB_LATER_ASSETS "" CACHE PATH "more assets, fetched with the later pictures")

# The assets folder the page packs; tools/build-web.sh gives a copy with the sounds as Ogg Vorbis.
set(FARM_WEB_ASSETS "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "the assets folder packed at /assets")

# What the page packs into its virtual file system, folder by folder (source@place).
set(FARM_WEB_PACKAGES "${CMAKE_SOURCE_DIR}/data@/data" "${FARM_WEB_ASSETS}@/assets")
if(FARM_WEB_PICTURES)
  if(NOT EXISTS "${FARM_WEB_PICTURES}/index.txt")
    message(FATAL_ERROR "FARM_WEB_PICTURES: no prepared pictures in ${FARM_WEB_PICTURES}")
  endif()
  list(APPEND FARM_WEB_PACKAGES "${FARM_WEB_PICTURES}@/pictures")
endif()

set(site "${CMAKE_BINARY_DIR}/site")
set_target_properties(farmplay PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${site}")

set(web_options
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  # emscripten's small allocator: less code for the browser to compile on its first calls, which
  # the start waits for; no slower at the game's allocations.
  -sMALLOC=emmalloc
  -sMINIFY_HTML=0
  # A self-built SDL2 calls these from JavaScript; without them opening audio throws. They sit in
  # a file, where CMake leaves their dollar signs alone.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.txt"
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_farm_web_probe"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,callMain,FS"
  "--js-library=${CMAKE_SOURCE_DIR}/web/farmplay_page.js"
  "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html"
  --exclude-file "*.md")
# The page's JavaScript minified (tools/web-minifier.sh gives the compiler): index.js is under half
# its size, and the first visit's start some 20 ms sooner for the browser's parse and first calls.
set(FARM_WEB_CLOSURE "" CACHE FILEPATH "the Closure compiler that minifies index.js")
if(FARM_WEB_CLOSURE)
  list(APPEND web_options --closure 1 "--closure-args=--externs=${CMAKE_SOURCE_DIR}/web/page_names_externs.js")
  # emcc finds the compiler by the environment, which a relink by hand must carry as well.
  set_target_properties(farmplay PROPERTIES RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${FARM_WEB_CLOSURE}")
endif()
foreach(package ${FARM_WEB_PACKAGES})
  list(APPEND web_options "--preload-file=${package}")
endforeach()
target_link_options(farmplay PRIVATE ${web_options})

# A change to the page, its calls or the packed folders relinks.
file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/* ${FARM_WEB_ASSETS}/*)
if(FARM_WEB_PICTURES)
  file(GLOB_RECURSE first_pictures CONFIGURE_DEPENDS ${FARM_WEB_PICTURES}/*)
  list(APPEND packed ${first_pictures})
endif()
# A file that leaves a packed folder changes no time Make sees: a list of them does.
function(farm_list_file name files)
  string(REPLACE ";" "\n" text "${files}")
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/${name}" CONTENT "${text}\n")
endfunction()
farm_list_file(packed-files.txt "${packed}")
set_property(TARGET farmplay APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/shell.html" "${CMAKE_SOURCE_DIR}/web/farmplay_page.js"
  "${CMAKE_SOURCE_DIR}/web/library_funcs.txt" "${CMAKE_SOURCE_DIR}/web/page_names_externs.js" ${packed} "${CMAKE_BINARY_DIR}/packed-files.txt")

# A package the page fetches itself (web/shell.html), most of them after its first frame: NAME.data
# and NAME.js in the site, of the folders given as source@place.
function(farm_fetched_package name comment)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(files "")
  foreach(folder ${ARGN})
    string(REGEX REPLACE "@.*" "" source "${folder}")
    file(GLOB_RECURSE more CONFIGURE_DEPENDS ${source}/*)
    list(APPEND files ${more})
  endforeach()
  farm_list_file(${name}-files.txt "${files}")
  add_custom_command(OUTPUT "${site}/${name}.data" "${site}/${name}.js"
    COMMAND Python3::Interpreter "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" "${site}/${name}.data"
            "--preload" ${ARGN} "--js-output=${site}/${name}.js"
    DEPENDS ${files} "${CMAKE_BINARY_DIR}/${name}-files.txt"
    COMMENT "${comment}")
  add_custom_target(farm_web_${name} DEPENDS "${site}/${name}.data" "${site}/${name}.js")
  add_dependencies(farmplay farm_web_${name})
endfunction()

if(FARM_WEB_SCENE_ASSETS)
  farm_fetched_package(scenes "Packing the other scenes' assets" "${FARM_WEB_SCENE_ASSETS}@/assets")
endif()
if(FARM_WEB_LATER_PICTURES)
  set(later_folders "${FARM_WEB_LATER_PICTURES}@/pictures")
  if(FARM_WEB_LATER_ASSETS)
    list(APPEND later_folders "${FARM_WEB_LATER_ASSETS}@/assets")
  endif()
  farm_fetched_package(pictures "Packing the pictures fetched after the first frame" ${later_folders})
endif()
foreach(pack ${FARM_WEB_WINDOW_PICTURES})
  string(REGEX MATCH "^([0-9]+x[0-9]+)=(.+)$" matched "${pack}")
  if(NOT matched)
    message(FATAL_ERROR "FARM_WEB_WINDOW_PICTURES: '${pack}' is not WIDTHxHEIGHT=folder")
  endif()
  farm_fetched_package(window-${CMAKE_MATCH_1} "Packing the first scene's pictures for ${CMAKE_MATCH_1}"
                       "${CMAKE_MATCH_2}@/pictures")
endforeach()
