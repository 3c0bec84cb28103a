# Run at install time: writes the desktop entry with the installed program's full path as its
# command, so that menus start it whether or not its folder is on the session's PATH. The prefix
# is the one given to the install, which may differ from the configured one.
#
# Expects KESTROLAN_DESKTOP_TEMPLATE, KESTROLAN_DESKTOP_OUTPUT (a scratch file in the build tree),
# KESTROLAN_BINDIR and KESTROLAN_APPLICATIONS_DIR (both relative to the prefix, or absolute).
foreach(dir KESTROLAN_BINDIR KESTROLAN_APPLICATIONS_DIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(program "${KESTROLAN_BINDIR}/kestrolan")
if(program MATCHES "[\n\r\t]")
  message(FATAL_ERROR "a desktop entry cannot name a program whose path holds a line break or tab: ${program}")
endif()

# The command is one argument. Quoted when it holds a character that the desktop entry format
# reserves, with \ " ` $ escaped inside the quotes; then % is doubled (it starts field codes)
# and every \ doubled again, as the format's string escapes come before its quoting.
set(exec "${program}")
if(exec MATCHES "[ \"'\\\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" KESTROLAN_EXEC "${exec}")

configure_file("${KESTROLAN_DESKTOP_TEMPLATE}" "${KESTROLAN_DESKTOP_OUTPUT}" @ONLY)
file(INSTALL "${KESTROLAN_DESKTOP_OUTPUT}" DESTINATION "${KESTROLAN_APPLICATIONS_DIR}"
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
