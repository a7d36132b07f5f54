# On Windows the programs find Qt's libraries and plugins beside them, and the MinGW runtime that
# Qt's libraries were linked with: copied into the folder every executable is built into, so the
# programs and their tests run from there, under Wine as on Windows, and the package takes the same
# files. Call after Qt's Widgets and Test components are found.
function(vantor_add_windows_qt_runtime)
  set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  set(commands)
  foreach(library Qt6::Core Qt6::Gui Qt6::Widgets)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${library}> ${bin})
  endforeach()
  if(TARGET Qt6::Test)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::Test> ${bin})
  endif()
  foreach(plugin platforms:QWindowsIntegrationPlugin platforms:QOffscreenIntegrationPlugin
                 styles:QWindowsVistaStylePlugin)
    string(REPLACE ":" ";" parts ${plugin})
    list(GET parts 0 folder)
    list(GET parts 1 name)
    list(APPEND commands
         COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/${folder}
         COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::${name}> ${bin}/${folder})
  endforeach()
  foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}")
      message(FATAL_ERROR "${runtime}: not found beside ${CMAKE_CXX_COMPILER}")
    endif()
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${found} ${bin})
  endforeach()
  add_custom_target(vantor_windows_qt_runtime ALL ${commands} VERBATIM)
endfunction()
