# The web build's libraries: the ones tools/build-web-deps.sh built with emscripten into
# FARM_WEB_PREFIX, under the target names the native build gets from Debian's packages.

if(NOT FARM_WEB_PREFIX OR NOT EXISTS "${FARM_WEB_PREFIX}/lib/cmake/SDL2")
  message(FATAL_ERROR "the web build needs -DFARM_WEB_PREFIX=<prefix printed by tools/build-web-deps.sh>")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${FARM_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${FARM_WEB_PREFIX}")

# glm and nlohmann-json are headers only: Debian's copies serve, staged apart from the host's
# /usr/include so no host C header can shadow emscripten's.
set(FARM_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
foreach(dir glm nlohmann)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/install-deps.sh")
  endif()
  file(COPY "/usr/include/${dir}" DESTINATION "${FARM_WEB_HEADERS}")
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${FARM_WEB_HEADERS}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${FARM_WEB_HEADERS}")

# Every package from the prefix given now, also when the cache remembers an older one.
foreach(package box2d SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  set(${package}_DIR "${FARM_WEB_PREFIX}/lib/cmake/${package}" CACHE PATH "" FORCE)
endforeach()
set(FREETYPE_INCLUDE_DIR_ft2build "${FARM_WEB_PREFIX}/include/freetype2" CACHE PATH "" FORCE)
set(FREETYPE_INCLUDE_DIR_freetype2 "${FARM_WEB_PREFIX}/include/freetype2" CACHE PATH "" FORCE)
set(FREETYPE_LIBRARY_RELEASE "${FARM_WEB_PREFIX}/lib/libfreetype.a" CACHE FILEPATH "" FORCE)

find_package(box2d CONFIG REQUIRED NO_DEFAULT_PATH)
find_package(SDL2 CONFIG REQUIRED NO_DEFAULT_PATH)

# SDL2_image's config asks for libjpeg and libpng even when stb decodes them: nothing to link.
add_library(JPEG::JPEG INTERFACE IMPORTED)
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED NO_DEFAULT_PATH)
find_package(SDL2_mixer CONFIG REQUIRED NO_DEFAULT_PATH)
find_package(SDL2_ttf CONFIG REQUIRED NO_DEFAULT_PATH)

# The names the native build links, over the static libraries built here.
foreach(lib SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
# The mixer and the pictures call into SDL2 itself: it goes after them on the link line.
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE SDL2::SDL2-static)
