# Install rules and the Debian package. `cmake --install build --prefix P` puts the plug-ins
# where Linux hosts look for them below P, the app and the renderer in P/bin and the menu entry
# in P/share; `cpack -G DEB` packages the same tree under /usr.
include(GNUInstallDirs)

set(TESSARY_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# The LV2 bundle's Turtle files are mended (plain values in the value lists, the terms LV2's
# vocabularies ask for) right after JUCE's own step has written them.
add_executable(tessary_lv2_turtle ${TESSARY_PACKAGING_DIR}/Lv2Turtle.cpp)
add_dependencies(Tessary_LV2 tessary_lv2_turtle)
add_custom_command(TARGET Tessary_LV2 POST_BUILD
    COMMAND tessary_lv2_turtle "$<TARGET_FILE_DIR:Tessary_LV2>"
    VERBATIM)

# Hosts search lib/vst3 and lib/lv2 on every distribution, whatever its multiarch library folder.
install(DIRECTORY $<GENEX_EVAL:$<TARGET_PROPERTY:Tessary_VST3,JUCE_PLUGIN_ARTEFACT_FILE>> DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
install(DIRECTORY $<TARGET_FILE_DIR:Tessary_LV2> DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS)
install(PROGRAMS $<TARGET_FILE:Tessary_Standalone> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tessary)
install(TARGETS tessary-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The bundles and the app are copied as files, so `--strip` (and the package) strips them here;
# the renderer too, for the compiler's .comment notes, which Debian's own strip step drops.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(binary lib/vst3/Tessary.vst3/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux/Tessary.so
                       lib/lv2/Tessary.lv2/$<TARGET_FILE_NAME:Tessary_LV2>
                       ${CMAKE_INSTALL_BINDIR}/tessary ${CMAKE_INSTALL_BINDIR}/tessary-render)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${binary}\"
                            RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR \"Could not strip \${binary}\")
            endif()
        endforeach()
    endif()")

install(FILES ${TESSARY_PACKAGING_DIR}/tessary.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TESSARY_PACKAGING_DIR}/tessary.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessary)

# The copyright file, the changelog and the manual pages carry the project's version and address.
# Debian wants the last three gzipped at the highest level; -n keeps name and time out of the
# archive so every build makes the same bytes.
set(TESSARY_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/doc)
configure_file(${TESSARY_PACKAGING_DIR}/copyright.in ${TESSARY_DOC_DIR}/copyright @ONLY)
find_program(TESSARY_GZIP gzip REQUIRED)
set(TESSARY_DOC_GZ)
foreach(doc changelog tessary.1 tessary-render.1)
    configure_file(${TESSARY_PACKAGING_DIR}/${doc}.in ${TESSARY_DOC_DIR}/${doc} @ONLY)
    # gzip gives the archive its input's time; the touch keeps it newer for make.
    add_custom_command(OUTPUT ${TESSARY_DOC_DIR}/${doc}.gz
        COMMAND ${TESSARY_GZIP} -9nkf ${TESSARY_DOC_DIR}/${doc}
        COMMAND ${CMAKE_COMMAND} -E touch ${TESSARY_DOC_DIR}/${doc}.gz
        DEPENDS ${TESSARY_DOC_DIR}/${doc}
        VERBATIM)
    list(APPEND TESSARY_DOC_GZ ${TESSARY_DOC_DIR}/${doc}.gz)
endforeach()
add_custom_target(tessary_docs ALL DEPENDS ${TESSARY_DOC_GZ})
set(TESSARY_RENDER_MANPAGE ${TESSARY_DOC_DIR}/tessary-render.1.gz)
# The version has no Debian revision, so the package is native and its changelog is changelog.gz.
install(FILES ${TESSARY_DOC_DIR}/copyright ${TESSARY_DOC_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessary)
install(FILES ${TESSARY_DOC_DIR}/tessary.1.gz ${TESSARY_DOC_DIR}/tessary-render.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Menus that do not draw SVG take a bitmap of the nearest size.
find_program(TESSARY_RSVG_CONVERT rsvg-convert)
if(TESSARY_RSVG_CONVERT)
    set(TESSARY_ICON_SIZES 16 32 48 64 128 256)
    set(TESSARY_ICON_PNGS)
    foreach(size IN LISTS TESSARY_ICON_SIZES)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/tessary.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
            COMMAND ${TESSARY_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TESSARY_PACKAGING_DIR}/tessary.svg
            DEPENDS ${TESSARY_PACKAGING_DIR}/tessary.svg
            VERBATIM)
        list(APPEND TESSARY_ICON_PNGS ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(tessary_icons ALL DEPENDS ${TESSARY_ICON_PNGS})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VENDOR "Talvek Audio")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Talvek Audio <${TESSARY_COMPANY_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Spectral instrument for rhythmic and melodic parts (VST3, LV2, standalone)")
# Package tools show the description's lines as they are, so they are wrapped here (80 columns at most).
set(CPACK_PACKAGE_DESCRIPTION "Tessary is a 24-voice spectral synthesizer with a harmony engine, chord\n\
pads, a 32-step sequencer and 138 factory sounds. This package holds the\n\
VST3 and LV2 plug-ins for audio workstations, the standalone app and the\n\
offline renderer tessary-render.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Talvek Audio <${TESSARY_COMPANY_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://talvek.audio")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JUCE opens the X11 libraries at run time, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1")
# Native file dialogs; without either JUCE shows its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zenity | kdialog")
set(CPACK_STRIP_FILES ON)
include(CPack)
