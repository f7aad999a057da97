# keepfall_web_page(TARGET): links TARGET as the browser's page in <build>/web/:
# keepfall.html (app/web/shell.html with app/web/page.js), .js, .wasm and .data,
# the data being the fonts the interface draws with, at the paths the desktop reads.
set(KEEPFALL_FONT_DIR /usr/share/fonts/truetype/dejavu)
function(keepfall_web_page target)
  file(GLOB fonts ${KEEPFALL_FONT_DIR}/DejaVuSans.ttf ${KEEPFALL_FONT_DIR}/DejaVuSans-*.ttf
       ${KEEPFALL_FONT_DIR}/DejaVuSansMono*.ttf ${KEEPFALL_FONT_DIR}/DejaVuSansCondensed*.ttf
       ${KEEPFALL_FONT_DIR}/DejaVuSerif.ttf ${KEEPFALL_FONT_DIR}/DejaVuSerif-*.ttf)
  list(FILTER fonts EXCLUDE REGEX "ExtraLight")
  set(preload)
  foreach(font ${fonts})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  set(web ${PROJECT_SOURCE_DIR}/app/web)
  set_target_properties(${target} PROPERTIES SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web
                        LINK_DEPENDS "${web}/shell.html;${web}/page.js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
    # SDL's audio calls these from the toolchain's library; nothing else pulls them in.
    # (in a file: their names begin with a dollar, which the build's shells would eat).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.json
    -lidbfs.js -sMINIFY_HTML=0 "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/page.js"
    ${preload})
endfunction()
