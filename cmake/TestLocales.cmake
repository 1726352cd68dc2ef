# The locales the tests run in, compiled into the build (locale/, given to
# every test as LOCPATH), so that a pass under it_IT.UTF-8 needs neither root
# nor the machine's own locales: the users' Italian desktop, two more with a
# decimal comma, and the English one a test compares the week with.
# localedef and its sources come with Debian's libc-bin and locales.
find_program(TV_LOCALEDEF localedef REQUIRED)
set(TV_LOCALE_DIR "${PROJECT_BINARY_DIR}/locale")
set(_tv_locale_outputs "")
foreach(_tv_locale it_IT de_DE fr_FR en_US)
  set(_tv_output "${TV_LOCALE_DIR}/${_tv_locale}.UTF-8/LC_NUMERIC")
  add_custom_command(OUTPUT "${_tv_output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${TV_LOCALE_DIR}"
    COMMAND "${TV_LOCALEDEF}" -i ${_tv_locale} -f UTF-8 "${TV_LOCALE_DIR}/${_tv_locale}.UTF-8"
    COMMENT "Compiling the locale ${_tv_locale}.UTF-8 for the tests"
    VERBATIM)
  list(APPEND _tv_locale_outputs "${_tv_output}")
endforeach()
add_custom_target(test-locales ALL DEPENDS ${_tv_locale_outputs})
