# Fonts are assets taken from Debian's font packages at build time and never committed: each is
# copied into <build>/fonts with its package's copyright file beside it, and the CJK font is cut
# down to the characters listed in resources/Fonts/cjk-subset.txt. The text engine finds them there
# (QUILLRUN_FONTS_DIR), in the resources root's Fonts folder, or in $QUILLRUN_FONTS.
set(QUILLRUN_FONTS_DIR ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${QUILLRUN_FONTS_DIR})
set(quillrun_font_outputs "")
set(quillrun_font_packages "")

macro(quillrun_font_licence package)
    if(NOT "${package}" IN_LIST quillrun_font_packages)
        list(APPEND quillrun_font_packages ${package})
        add_custom_command(OUTPUT ${QUILLRUN_FONTS_DIR}/${package}.copyright
            COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/doc/${package}/copyright
                    ${QUILLRUN_FONTS_DIR}/${package}.copyright
            DEPENDS /usr/share/doc/${package}/copyright VERBATIM)
        list(APPEND quillrun_font_outputs ${QUILLRUN_FONTS_DIR}/${package}.copyright)
    endif()
endmacro()

# A missing font package warns and builds on: the game logs the missing file and falls back.
macro(quillrun_font source package)
    get_filename_component(quillrun_font_name ${source} NAME)
    if(EXISTS ${source})
        add_custom_command(OUTPUT ${QUILLRUN_FONTS_DIR}/${quillrun_font_name}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${QUILLRUN_FONTS_DIR}/${quillrun_font_name}
            DEPENDS ${source} VERBATIM)
        list(APPEND quillrun_font_outputs ${QUILLRUN_FONTS_DIR}/${quillrun_font_name})
        quillrun_font_licence(${package})
    else()
        message(WARNING "Font ${source} is missing (Debian package ${package}; run scripts/setup)")
    endif()
endmacro()

quillrun_font(/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf fonts-bebas-neue)
foreach(noto NotoSans-Regular NotoSans-Bold NotoSansDevanagari-Regular NotoSansArabic-Regular
        NotoSansHebrew-Regular NotoSansThai-Regular)
    quillrun_font(/usr/share/fonts/truetype/noto/${noto}.ttf fonts-noto-core)
endforeach()

# The Japanese face of Noto Sans CJK is 19 MB whole; the game needs a few hundred characters of it.
set(quillrun_cjk_source /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc)
set(quillrun_cjk_list ${CMAKE_CURRENT_SOURCE_DIR}/resources/Fonts/cjk-subset.txt)
set(quillrun_cjk_subset ${QUILLRUN_FONTS_DIR}/NotoSansCJKjp-Subset.otf)
find_program(QUILLRUN_PYFTSUBSET pyftsubset)
if(QUILLRUN_PYFTSUBSET AND EXISTS ${quillrun_cjk_source})
    add_custom_command(OUTPUT ${quillrun_cjk_subset}
        COMMAND ${QUILLRUN_PYFTSUBSET} ${quillrun_cjk_source} --font-number=0 --text-file=${quillrun_cjk_list}
                --output-file=${quillrun_cjk_subset} --no-hinting --layout-features=*
        DEPENDS ${quillrun_cjk_source} ${quillrun_cjk_list} VERBATIM)
    list(APPEND quillrun_font_outputs ${quillrun_cjk_subset})
    quillrun_font_licence(fonts-noto-cjk)
else()
    message(WARNING "No Japanese font: needs ${quillrun_cjk_source} (fonts-noto-cjk) and pyftsubset (fonttools)")
endif()

add_custom_target(quillrun_fonts ALL DEPENDS ${quillrun_font_outputs})
