# The web build of farmplay: index.html, index.js, index.wasm and index.data in build-web/site.

# The pictures a native build prepared (its farm_pictures target), which farmplay finds beside
# itself at /pictures. Without them the page rasterises every SVG as it first shows it.
set(FARM_WEB_PICTURES "" CACHE PATH "a native build's prepared pictures folder, packed at /pictures")

# What the page packs into its virtual file system, folder by folder (source@place).
set(FARM_WEB_PACKAGES "${CMAKE_SOURCE_DIR}/data@/data" "${CMAKE_SOURCE_DIR}/assets@/assets")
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
  -sDISABLE_EXCEPTION_CATCHING=0
  -sMINIFY_HTML=0
  # A self-built SDL2 calls these from JavaScript; without them opening audio throws. They sit in
  # a file, where CMake leaves their dollar signs alone.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.txt"
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_farm_web_probe"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8"
  "--js-library=${CMAKE_SOURCE_DIR}/web/farmplay_page.js"
  "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html"
  --exclude-file "*.md")
foreach(package ${FARM_WEB_PACKAGES})
  list(APPEND web_options "--preload-file=${package}")
endforeach()
target_link_options(farmplay PRIVATE ${web_options})

# A change to the page, its calls or the packed folders relinks.
file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/assets/*)
if(FARM_WEB_PICTURES)
  list(APPEND packed "${FARM_WEB_PICTURES}/index.txt")
endif()
set_property(TARGET farmplay APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/shell.html" "${CMAKE_SOURCE_DIR}/web/farmplay_page.js"
  "${CMAKE_SOURCE_DIR}/web/library_funcs.txt" ${packed})
